#include "shared/widgets_qt/min_viewport.h"

#include "shared/widgets/small_layout_rules.h"

namespace quorvel::widgets {

MinViewport::MinViewport(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  if (child_ != nullptr) {
    child_->setParent(this);
    child_->setVisible(showsChild());
  }
}

bool MinViewport::showsChild() const { return minViewportShowsChild(width(), height()); }

void MinViewport::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_ != nullptr) {
    child_->setGeometry(rect());
    child_->setVisible(showsChild());
  }
}

}  // namespace quorvel::widgets
