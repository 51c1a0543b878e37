#include "shared/widgets_qt/shimmer_placeholder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets/shimmer.h"

namespace quorvel::widgets {

ShimmerPlaceholder::ShimmerPlaceholder(std::optional<double> width, double height, double radius, QWidget* parent)
    : QWidget(parent), radius_(radius) {
  if (width) {
    setFixedSize(qCeil(*width), qCeil(height));
  } else {
    setFixedHeight(qCeil(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  setAttribute(Qt::WA_TranslucentBackground);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setDuration(static_cast<int>(kShimmerPeriod.count()));
  animation_.setLoopCount(-1);
  connect(&animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
  animation_.start();
}

double ShimmerPlaceholder::value() const {
  return easeInOut(static_cast<double>(animation_.currentLoopTime()) / static_cast<double>(animation_.duration()));
}

void ShimmerPlaceholder::paintEvent(QPaintEvent* /*event*/) {
  const ShimmerColors colors = shimmerColors(ThemeHost::brightnessAt(this));
  const ShimmerSpan span = shimmerSpan(value(), width());
  QLinearGradient gradient(span.startX, 0, span.endX, 0);
  gradient.setColorAt(0.0, toQColor(colors.base));
  gradient.setColorAt(0.5, toQColor(colors.highlight));
  gradient.setColorAt(1.0, toQColor(colors.base));
  gradient.setSpread(QGradient::PadSpread);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(path, gradient);
}

}  // namespace quorvel::widgets
