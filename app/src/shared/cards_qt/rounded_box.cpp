#include "shared/cards_qt/rounded_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::cards {

RoundedBox::RoundedBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_Hover); }

void RoundedBox::setLook(const Look& look) {
    look_ = look;
    update();
}

void RoundedBox::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    setFocusPolicy(onTap_ ? Qt::StrongFocus : Qt::NoFocus);
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void RoundedBox::tap() {
    if (onTap_ && isEnabled()) {
        onTap_();
    }
}

Brightness RoundedBox::brightness() const { return ThemeHost::brightnessAt(this); }

void RoundedBox::themeChanged(Brightness) {}
void RoundedBox::hoverChanged(bool) {}

void RoundedBox::syncTheme() {
    const Brightness current = brightness();
    if (syncedBrightness_ != current) {
        syncedBrightness_ = current;
        themeChanged(current);
    }
}

void RoundedBox::paintEvent(QPaintEvent*) {
    syncTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect().marginsRemoved(look_.inset)).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(look_.radius, std::min(box.width(), box.height()) / 2.0);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, toQColor(look_.fill));
    if (hovered_ && isTappable() && isEnabled()) {
        painter.fillPath(path, toQColor(look_.hoverFill));
    }
    if (look_.border) {
        painter.setPen(QPen(toQColor(*look_.border), 1.0));
        painter.drawPath(path);
    }
    if (hasFocus()) {
        QPen focusPen(palette().color(QPalette::Highlight), 2.0);
        painter.setPen(focusPen);
        painter.drawPath(path);
    }
}

void RoundedBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RoundedBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (isTappable() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        tap();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RoundedBox::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    hoverChanged(true);
    update();
    QWidget::enterEvent(event);
}

void RoundedBox::leaveEvent(QEvent* event) {
    hovered_ = false;
    hoverChanged(false);
    update();
    QWidget::leaveEvent(event);
}

void RoundedBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::StyleChange) {
        syncTheme();
    }
    QWidget::changeEvent(event);
}

void RoundedBox::showEvent(QShowEvent* event) {
    syncTheme();
    QWidget::showEvent(event);
}

}  // namespace quorvel::cards
