#include "shared/widgets_qt/loading_indicators.h"

#include <QPainter>
#include <QVBoxLayout>

#include <memory>

#include "l10n/app_language.h"
#include "shared/localization/ui_text_translations.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::widgets {
namespace {

constexpr int kSpinPeriodMs = 1333;
constexpr int kArcSpanDegrees = 270;
constexpr int kAppIndicatorSize = 40;
constexpr double kAppIndicatorLine = 3.0;
constexpr int kDefaultIndicatorSize = 36;
constexpr double kDefaultIndicatorLine = 4.0;

QString uiText(const char* english) {
  return QString::fromStdString(UiTextTranslations::translate(english, currentLanguageCode()));
}

}  // namespace

CircularProgress::CircularProgress(int diameter, double lineWidth, QWidget* parent)
    : QWidget(parent), lineWidth_(lineWidth) {
  setFixedSize(diameter, diameter);
  setAttribute(Qt::WA_TranslucentBackground);
  spin_.setStartValue(0.0);
  spin_.setEndValue(360.0);
  spin_.setDuration(kSpinPeriodMs);
  spin_.setLoopCount(-1);
  connect(&spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
  spin_.start();
}

void CircularProgress::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(toQColor(ThemeHost::tokensAt(this).primary()), lineWidth_);
  pen.setCapStyle(Qt::SquareCap);
  painter.setPen(pen);
  const double half = lineWidth_ / 2.0;
  const QRectF arc = QRectF(rect()).adjusted(half, half, -half, -half);
  const int start = static_cast<int>(90.0 - spin_.currentValue().toDouble()) * 16;
  painter.drawArc(arc, start, -kArcSpanDegrees * 16);
}

AppLoadingIndicator::AppLoadingIndicator(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Loading"));
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(0, 0, 0, 0);
  auto progress = std::make_unique<CircularProgress>(kAppIndicatorSize, kAppIndicatorLine);
  progress->setAccessibleName(QStringLiteral("Loading"));
  layout->addWidget(progress.release());
  setLayout(layout.release());
  setFixedSize(kAppIndicatorSize, kAppIndicatorSize);
}

FullScreenLoadingIndicator::FullScreenLoadingIndicator(QWidget* parent) : QWidget(parent) {
  setAccessibleName(uiText("Loading content, please wait"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto layout = std::make_unique<QVBoxLayout>();
  auto progress = std::make_unique<CircularProgress>(kDefaultIndicatorSize, kDefaultIndicatorLine);
  progress->setAccessibleName(uiText("Loading"));
  layout->addWidget(progress.release(), 0, Qt::AlignCenter);
  setLayout(layout.release());
}

}  // namespace quorvel::widgets
