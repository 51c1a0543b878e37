#include "features/archive/presentation/widgets/responsive_pair.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace quorvel::archive {

ResponsivePair::ResponsivePair(int minWideWidth, int firstParts, int secondParts, int gap, QWidget* parent)
    : QWidget(parent),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      minWideWidth_(minWideWidth),
      firstParts_(firstParts),
      secondParts_(secondParts) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(gap);
}

void ResponsivePair::setFirst(QWidget* widget) { replace(first_, widget, 0); }

void ResponsivePair::setSecond(QWidget* widget) { replace(second_, widget, first_ != nullptr ? 1 : 0); }

void ResponsivePair::replace(QWidget*& slot, QWidget* widget, int index) {
    if (slot != nullptr) {
        layout_->removeWidget(slot);
        slot->hide();
        slot->deleteLater();
    }
    slot = widget;
    if (widget != nullptr) {
        widget->setParent(this);
        layout_->insertWidget(index, widget, 0, Qt::AlignTop);
        widget->show();
    }
    arrange(width());
}

void ResponsivePair::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ResponsivePair::arrange(int width) {
    sideBySide_ = width >= minWideWidth_;
    layout_->setDirection(sideBySide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Parts share the width only side by side; stacked, each takes the whole width.
    if (first_ != nullptr) {
        layout_->setStretchFactor(first_, sideBySide_ ? firstParts_ : 0);
        layout_->setAlignment(first_, sideBySide_ ? Qt::AlignTop : Qt::Alignment());
    }
    if (second_ != nullptr) {
        layout_->setStretchFactor(second_, sideBySide_ ? secondParts_ : 0);
        layout_->setAlignment(second_, sideBySide_ ? Qt::AlignTop : Qt::Alignment());
    }
}

}  // namespace quorvel::archive
