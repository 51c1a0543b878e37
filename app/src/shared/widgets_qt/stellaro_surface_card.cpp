#include "shared/widgets_qt/stellaro_surface_card.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <memory>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets/small_view_styles.h"

namespace quorvel::widgets {
namespace {
// Pressed cards darken slightly in place of the touch ripple.
constexpr double kPressedOverlayOpacity = 0.06;
}  // namespace

StellaroSurfaceCard::StellaroSurfaceCard(QWidget* child, Options options, QWidget* parent)
    : QFrame(parent), options_(std::move(options)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(options_.margin + options_.padding);
  if (child != nullptr) {
    layout->addWidget(child);
  }
  setLayout(layout.release());
  if (options_.onTap) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }
  const ShadowList shadows = ThemeHost::tokensAt(this).shadowS();
  if (!shadows.empty()) {
    auto effect = std::make_unique<QGraphicsDropShadowEffect>();
    effect->setColor(toQColor(shadows.front().color));
    effect->setOffset(shadows.front().dx, shadows.front().dy);
    effect->setBlurRadius(shadows.front().blurRadius);
    setGraphicsEffect(effect.release());  // the card takes ownership
  }
}

Argb StellaroSurfaceCard::fillColor() const { return stellaroCardFill(ThemeHost::brightnessAt(this)); }

Argb StellaroSurfaceCard::borderColor() const {
  return stellaroCardBorder(options_.borderAccent.value_or(ThemeHost::tokensAt(this).borderSubtle()));
}

void StellaroSurfaceCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect().marginsRemoved(options_.margin)).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, kStellaroCardRadius, kStellaroCardRadius);
  painter.fillPath(path, toQColor(fillColor()));
  if (pressed_) {
    painter.fillPath(path, toQColor(withOpacity(ThemeHost::tokensAt(this).primary(), kPressedOverlayOpacity)));
  }
  painter.setPen(QPen(toQColor(borderColor()), hasFocus() ? 2.0 : 1.0));
  painter.drawPath(path);
}

void StellaroSurfaceCard::mousePressEvent(QMouseEvent* event) {
  if (options_.onTap && event->button() == Qt::LeftButton) {
    pressed_ = true;
    update();
  }
  QFrame::mousePressEvent(event);
}

void StellaroSurfaceCard::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  update();
  if (wasPressed && rect().contains(event->position().toPoint()) && options_.onTap) {
    options_.onTap();
  }
  QFrame::mouseReleaseEvent(event);
}

void StellaroSurfaceCard::keyPressEvent(QKeyEvent* event) {
  if (options_.onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         event->key() == Qt::Key_Space)) {
    options_.onTap();
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace quorvel::widgets
