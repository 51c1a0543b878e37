#include "shared/widgets_qt/pinned_header.h"

#include <QVBoxLayout>

#include <memory>

namespace quorvel::widgets {

PinnedHeader::PinnedHeader(QWidget* child, int height, QWidget* parent) : QWidget(parent) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setChild(child);
}

bool PinnedHeader::setChild(QWidget* child) {
  if (child == child_) {
    return false;
  }
  if (child_ != nullptr) {
    child_->hide();
    child_->setParent(nullptr);
    child_->deleteLater();
  }
  child_ = child;
  if (child_ != nullptr) {
    child_->setParent(this);
    child_->setGeometry(rect());
    child_->show();
  }
  return true;
}

void PinnedHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_ != nullptr) {
    child_->setGeometry(rect());
  }
}

BottomSafe::BottomSafe(QWidget* child, int extraBottom, QWidget* parent) : QWidget(parent), extra_(extraBottom) {
  auto layout = std::make_unique<QVBoxLayout>();
  if (child != nullptr) {
    layout->addWidget(child);
  }
  setLayout(layout.release());
  applyMargins();
}

void BottomSafe::setBottomInset(int inset) {
  inset_ = inset;
  applyMargins();
}

void BottomSafe::applyMargins() { layout()->setContentsMargins(0, 0, 0, inset_ + extra_); }

}  // namespace quorvel::widgets
