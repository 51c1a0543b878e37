#include "shared/widgets_qt/responsive_form_row.h"

#include <QEvent>

#include <algorithm>

#include "shared/widgets/small_layout_rules.h"

namespace quorvel::widgets {

ResponsiveFormRow::ResponsiveFormRow(std::vector<QWidget*> fields, QWidget* parent)
    : QWidget(parent), fields_(std::move(fields)) {
  for (QWidget* field : fields_) {
    field->setParent(this);
  }
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  placeFields();
}

double ResponsiveFormRow::windowWidth() const { return window() != nullptr ? window()->width() : width(); }

std::vector<double> ResponsiveFormRow::fieldHeights() const {
  std::vector<double> heights;
  heights.reserve(fields_.size());
  for (const QWidget* field : fields_) {
    heights.push_back(field->sizeHint().height());
  }
  return heights;
}

int ResponsiveFormRow::heightForWidth(int width) const {
  int bottom = 0;
  for (const auto& slot : layoutFormRow(windowWidth(), width, fieldHeights())) {
    bottom = std::max(bottom, static_cast<int>(slot.y + slot.height));
  }
  return bottom;
}

QSize ResponsiveFormRow::sizeHint() const {
  int width = 0;
  for (const QWidget* field : fields_) {
    width = std::max(width, field->sizeHint().width());
  }
  return {width, heightForWidth(width)};
}

QSize ResponsiveFormRow::minimumSizeHint() const { return {0, heightForWidth(width())}; }

void ResponsiveFormRow::placeFields() {
  const auto placed = layoutFormRow(windowWidth(), width(), fieldHeights());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const auto& slot = placed[i];
    fields_[i]->setGeometry(static_cast<int>(slot.x), static_cast<int>(slot.y), static_cast<int>(slot.width),
                            static_cast<int>(slot.height));
  }
  updateGeometry();
}

void ResponsiveFormRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFields();
}

bool ResponsiveFormRow::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    placeFields();
  }
  return QWidget::event(event);
}

}  // namespace quorvel::widgets
