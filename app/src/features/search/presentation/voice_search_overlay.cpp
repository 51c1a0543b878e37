#include "features/search/presentation/voice_search_overlay.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::search {

namespace {

constexpr int kContentWidth = 420;
constexpr int kRowGap = 24;
constexpr int kButtonGap = 12;

QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The microphone circle: the theme's primary colour with a pulse while listening, a neutral
// surface with the crossed-out microphone otherwise.
class VoiceMicrophoneCircle : public QWidget {
 public:
  explicit VoiceMicrophoneCircle(QWidget* parent) : QWidget(parent) {
    const int side = static_cast<int>((kVoiceCircleDiameter + kVoiceCircleGrowth) * kVoicePulseMaxScale) + 2;
    setFixedSize(side, side);
  }

  void update(double diameter, bool listening, double scale) {
    diameter_ = diameter;
    listening_ = listening;
    scale_ = listening ? scale : 1.0;
    QWidget::update();
  }
  [[nodiscard]] double diameter() const { return diameter_; }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData theme = ThemeHost::themeAt(this);
    const QColor fill = listening_ ? toQColor(theme.colorScheme.primary) : toQColor(theme.colorScheme.surfaceContainerHighest.value_or(theme.colorScheme.surface));
    const double radius = diameter_ * scale_ / 2;
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    const QIcon icon = style()->standardIcon(listening_ ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted);
    painter.setOpacity(listening_ ? 1.0 : 0.5);
    const int iconSide = static_cast<int>(radius * 0.8);
    icon.paint(&painter, QRect(static_cast<int>(centre.x()) - iconSide / 2, static_cast<int>(centre.y()) - iconSide / 2,
                               iconSide, iconSide));
  }

 private:
  double diameter_ = kVoiceCircleDiameter;
  bool listening_ = false;
  double scale_ = 1.0;
};

VoiceSearchOverlay::VoiceSearchOverlay(VoiceSearchSession::Collaborators collaborators, QWidget* parent)
    : QDialog(parent) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(qtext(kVoiceSearchBarrierLabel));
  setModal(true);

  auto* outer = new QVBoxLayout(this);
  content_ = new QWidget(this);
  content_->setFixedWidth(kContentWidth);
  outer->addStretch(1);
  outer->addWidget(content_, 0, Qt::AlignHCenter);
  outer->addStretch(1);

  auto* column = new QVBoxLayout(content_);
  column->setSpacing(kRowGap);
  circle_ = new VoiceMicrophoneCircle(content_);
  column->addWidget(circle_, 0, Qt::AlignHCenter);
  status_ = new QLabel(content_);
  status_->setAlignment(Qt::AlignCenter);
  status_->setWordWrap(true);
  status_->setStyleSheet(QStringLiteral("color: white;"));
  const int lineHeight = status_->fontMetrics().lineSpacing();
  status_->setMaximumHeight(lineHeight * kVoiceStatusMaxLines);
  column->addWidget(status_);
  searching_ = new QLabel(qtext(kVoiceSearching), content_);
  searching_->setAlignment(Qt::AlignCenter);
  searching_->setStyleSheet(QStringLiteral("color: white;"));
  column->addWidget(searching_);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(kButtonGap);
  buttons->addStretch(1);
  retry_ = new QPushButton(qtext(kVoiceRetry), content_);
  settings_ = new QPushButton(qtext(kVoiceSettings), content_);
  cancel_ = new QPushButton(qtext(kVoiceCancel), content_);
  buttons->addWidget(retry_);
  buttons->addWidget(settings_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  column->addLayout(buttons);

  pulse_ = new QVariantAnimation(this);
  pulse_->setStartValue(1.0);
  pulse_->setEndValue(kVoicePulseMaxScale);
  pulse_->setDuration(static_cast<int>(kVoicePulsePeriod.count()));
  pulse_->setEasingCurve(QEasingCurve::InOutSine);
  connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { render(); });
  connect(pulse_, &QVariantAnimation::finished, this, [this] {
    // Forwards, then backwards, for as long as the overlay is shown.
    pulse_->setDirection(pulse_->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                              : QAbstractAnimation::Forward);
    pulse_->start();
  });

  session_ = std::make_unique<VoiceSearchSession>(
      std::move(collaborators), [this] { render(); },
      [this](std::optional<std::string> text) { closeWith(std::move(text)); });
  connect(retry_, &QPushButton::clicked, this, [this] { session_->retry(); });
  connect(settings_, &QPushButton::clicked, this, [this] { session_->openSettings(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { session_->dismiss(); });
  render();
}

VoiceSearchOverlay::~VoiceSearchOverlay() {
  pulse_->stop();
  pulse_->disconnect(this);
}

std::optional<std::string> VoiceSearchOverlay::show(QWidget* context, VoiceSearchSession::Collaborators collaborators) {
  VoiceSearchOverlay overlay(std::move(collaborators), context);
  if (context != nullptr) {
    overlay.setGeometry(context->window()->geometry());
  }
  auto* fade = new QPropertyAnimation(&overlay, "windowOpacity", &overlay);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  fade->setDuration(static_cast<int>(kVoiceFadeIn.count()));
  fade->setEasingCurve(QEasingCurve::OutCubic);
  fade->start();
  overlay.start();
  overlay.exec();
  return overlay.result();
}

void VoiceSearchOverlay::start() {
  pulse_->start();
  session_->start();
}

double VoiceSearchOverlay::circleDiameter() const { return circle_->diameter(); }

void VoiceSearchOverlay::render() {
  const VoiceSearchState& state = session_->state();
  circle_->update(state.circleDiameter(), state.listening, pulse_->currentValue().toDouble());
  if (state.error) {
    status_->setText(QStringLiteral("⚠ ") + QString::fromStdString(*state.error));
  } else {
    status_->setText(QString::fromStdString(state.statusText()));
  }
  searching_->setVisible(state.showsSearching());
  retry_->setVisible(state.showsRetry());
  settings_->setVisible(state.showsSettings());
  cancel_->setVisible(!state.showsSettings());
}

void VoiceSearchOverlay::closeWith(std::optional<std::string> text) {
  result_ = std::move(text);
  pulse_->stop();
  done(result_ ? QDialog::Accepted : QDialog::Rejected);
}

void VoiceSearchOverlay::mousePressEvent(QMouseEvent* event) {
  if (!content_->geometry().contains(event->position().toPoint())) {
    session_->dismiss();
    return;
  }
  QDialog::mousePressEvent(event);
}

void VoiceSearchOverlay::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The theme has no scrim colour of its own: black.
  QColor barrier(Qt::black);
  barrier.setAlphaF(static_cast<float>(kVoiceBarrierOpacity));
  painter.fillRect(rect(), barrier);
}

}  // namespace quorvel::search
