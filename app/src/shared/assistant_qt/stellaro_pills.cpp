#include "shared/assistant_qt/stellaro_pills.h"

#include <QHBoxLayout>

#include "shared/assistant/stellaro_style.h"
#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::assistant {

StellaroMetricPill::StellaroMetricPill(const QString& label, const QString& value, Argb color, QWidget* parent)
    : RoundedBox(parent), color_(color), value_(new QLabel(value, this)), label_(new QLabel(label, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 8, 11, 8);
    row->setSpacing(5);
    row->addWidget(value_);
    row->addWidget(label_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(value + QLatin1Char(' ') + label);
    themeChanged(brightness());
}

void StellaroMetricPill::themeChanged(Brightness current) {
    const bool dark = current == Brightness::dark;
    setLook({stellaro::pillFill(color_, dark), stellaro::metricPillBorder(color_), stellaro::kPillRadius, kTransparent,
             {}});
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    cards::styleLabel(*value_, tokens.labelM().withWeight(900), color_);
    cards::styleLabel(*label_, tokens.labelS().withWeight(700), stellaro::mutedText(dark));
}

StellaroStatusBadge::StellaroStatusBadge(const QString& label, Argb color, std::optional<std::string> iconName,
                                         QWidget* parent)
    : RoundedBox(parent), color_(color), label_(new QLabel(label, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 6, 9, 6);
    row->setSpacing(5);
    if (iconName) {
        auto* icon = new QLabel(this);
        icon->setPixmap(icons::iconPixmap(*iconName, 13, toQColor(color)));
        row->addWidget(icon);
    }
    row->addWidget(label_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
    themeChanged(brightness());
}

void StellaroStatusBadge::themeChanged(Brightness current) {
    setLook({stellaro::pillFill(color_, current == Brightness::dark), stellaro::statusBadgeBorder(color_),
             stellaro::kPillRadius, kTransparent, {}});
    cards::styleLabel(*label_, ThemeHost::tokensAt(this).caption().withWeight(900), color_);
}

StellaroFilterPill::StellaroFilterPill(std::string_view label, int count, bool selected,
                                       std::function<void()> onSelected, Argb color, QWidget* parent)
    : RoundedBox(parent), selected_(selected), color_(color),
      text_(new QLabel(cards::uiText(label) + QLatin1Char(' ') + QString::number(count), this)) {
    auto* row = new QHBoxLayout(this);
    // The trailing 8 is the gap the chip keeps at its end side.
    row->setContentsMargins(12, 6, 12 + 8, 6);
    row->addWidget(text_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text_->text());
    setOnTap(std::move(onSelected));
    themeChanged(brightness());
}

void StellaroFilterPill::themeChanged(Brightness current) {
    const bool dark = current == Brightness::dark;
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    const Argb fill = selected_ ? alphaBlend(stellaro::filterPillSelectedFill(color_, dark), stellaro::surface(dark))
                                : stellaro::surface(dark);
    const Argb outline = selected_ ? stellaro::filterPillSelectedOutline(color_) : tokens.borderSubtle();
    setLook({fill, outline, stellaro::kPillRadius, withOpacity(color_, 0.06), QMargins(0, 0, 8, 0)});
    if (selected_) {
        cards::styleLabel(*text_, tokens.labelM().withWeight(900), color_);
    } else {
        cards::styleLabel(*text_, tokens.labelM().withWeight(700), stellaro::mutedText(dark));
    }
}

}  // namespace quorvel::assistant
