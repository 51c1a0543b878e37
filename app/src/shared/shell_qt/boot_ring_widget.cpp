#include "shared/shell_qt/boot_ring_widget.h"

#include <QPainter>

#include "shared/shell/boot_ring.h"

namespace quorvel::shell_qt {

BootRingWidget::BootRingWidget(QWidget* parent) : QWidget(parent) {
    const int side = static_cast<int>(shell::kBootRingSide);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BootRingWidget::setValue(double value) {
    if (value != value_) {
        value_ = value;
        update();
    }
}

void BootRingWidget::setColor(const QColor& color) {
    if (color != color_) {
        color_ = color;
        update();
    }
}

QSize BootRingWidget::sizeHint() const { return size(); }

void BootRingWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& dot : shell::bootRingDots(value_, width(), height())) {
        QColor color = color_;
        color.setAlphaF(static_cast<float>(dot.opacity));
        painter.setBrush(color);
        painter.drawEllipse(QPointF(dot.x, dot.y), shell::kBootRingDotRadius, shell::kBootRingDotRadius);
    }
}

}  // namespace quorvel::shell_qt
