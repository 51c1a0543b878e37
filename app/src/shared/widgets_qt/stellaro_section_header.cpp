#include "shared/widgets_qt/stellaro_section_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <memory>

#include "l10n/app_language.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/localization/ui_text_translations.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets/small_view_styles.h"

namespace quorvel::widgets {

class StellaroSectionHeader::GlyphFrame : public QWidget {
 public:
  GlyphFrame(std::string glyph, const StellaroSectionHeader& header) : glyph_(std::move(glyph)), header_(header) {
    setFixedSize(kStellaroHeaderFrameSize, kStellaroHeaderFrameSize);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    const Argb accent = header_.accentColor();
    const auto colors = stellaroHeaderFrameColors(accent, ThemeHost::brightnessAt(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kStellaroHeaderFrameRadius,
                        kStellaroHeaderFrameRadius);
    painter.fillPath(path, toQColor(colors.fill));
    painter.setPen(QPen(toQColor(colors.border), 1.0));
    painter.drawPath(path);
    painter.setFont(icons::iconFont(kStellaroHeaderGlyphSize));
    painter.setPen(toQColor(accent));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, icons::iconGlyph(glyph_));
  }

 private:
  std::string glyph_;
  const StellaroSectionHeader& header_;
};

namespace {
QString uiText(const std::string& english) {
  return QString::fromStdString(UiTextTranslations::translate(english, currentLanguageCode()));
}
}  // namespace

StellaroSectionHeader::StellaroSectionHeader(std::string glyph, const std::string& title,
                                             const std::string& subtitle, std::optional<Argb> accent,
                                             QWidget* parent)
    : QWidget(parent), accent_(accent) {
  const DesignTokens tokens = ThemeHost::tokensAt(this);
  auto row = std::make_unique<QHBoxLayout>();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kStellaroHeaderGap);
  row->addWidget(std::make_unique<GlyphFrame>(std::move(glyph), *this).release(), 0, Qt::AlignVCenter);

  auto texts = std::make_unique<QVBoxLayout>();
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(kStellaroHeaderSubtitleGap);
  auto titleLabel = std::make_unique<QLabel>(uiText(title));
  titleLabel->setFont(toQFont(tokens.titleM().withWeight(900)));
  auto subtitleLabel = std::make_unique<QLabel>(uiText(subtitle));
  subtitleLabel->setFont(toQFont(tokens.bodyS()));
  subtitleLabel->setWordWrap(true);
  QPalette muted = subtitleLabel->palette();
  muted.setColor(QPalette::WindowText, toQColor(tokens.colors().textMuted()));
  subtitleLabel->setPalette(muted);
  title_ = titleLabel.get();
  subtitle_ = subtitleLabel.get();
  texts->addWidget(titleLabel.release());
  texts->addWidget(subtitleLabel.release());
  row->addLayout(texts.release(), 1);
  setLayout(row.release());
}

Argb StellaroSectionHeader::accentColor() const {
  return accent_.value_or(ThemeHost::tokensAt(this).primary());
}

}  // namespace quorvel::widgets
