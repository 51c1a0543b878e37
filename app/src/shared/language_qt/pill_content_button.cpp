#include "shared/language_qt/pill_content_button.h"

#include <QPainter>
#include <QPainterPath>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

constexpr int kHoverAlpha = 20;    // of 255: a light wash of the on-surface colour
constexpr int kPressedAlpha = 36;
constexpr qreal kFocusRingWidth = 2.0;

}  // namespace

PillContentButton::PillContentButton(QWidget* parent)
    : QAbstractButton(parent), row_(new QHBoxLayout(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

QSize PillContentButton::sizeHint() const { return row_->totalSizeHint(); }

QSize PillContentButton::minimumSizeHint() const { return row_->totalMinimumSize(); }

void PillContentButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PillContentButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void PillContentButton::paintEvent(QPaintEvent* /*event*/) {
  const DesignTokens tokens = ThemeHost::tokensAt(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = box.height() / 2;
  if (isDown() || hovered_) {
    QColor wash = toQColor(tokens.onSurface());
    wash.setAlpha(isDown() ? kPressedAlpha : kHoverAlpha);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(box, radius, radius);
  }
  if (hasFocus()) {
    painter.setPen(QPen(toQColor(tokens.primary()), kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
  }
}

}  // namespace quorvel
