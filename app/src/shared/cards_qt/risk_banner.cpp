#include "shared/cards_qt/risk_banner.h"

#include <QHBoxLayout>

#include "shared/cards/workspace_card.h"
#include "shared/cards_qt/card_icons.h"
#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::cards {

RiskBanner::RiskBanner(char32_t lineIcon, Argb tone, const QString& text, QWidget* parent)
    : RoundedBox(parent), tone_(tone), icon_(new QLabel(this)), text_(new QLabel(text, this)) {
    // Outer margin (24, 0, 24, 12) plus padding (16, 12); the painted box leaves the margin out.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24 + 16, 12, 24 + 16, 12 + 12);
    layout->setSpacing(12);
    icon_->setPixmap(icons::iconPixmap(cardIconName(lineIcon), 18, toQColor(tone)));
    icon_->setFixedSize(18, 18);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(icon_, 0, Qt::AlignTop);
    layout->addWidget(text_, 1);
    setAccessibleName(text);
    setObjectName(QStringLiteral("archive_risk_banner"));
    themeChanged(brightness());
}

RiskBanner* RiskBanner::archiveRisk(Brightness brightness, const QString& text, QWidget* parent) {
    const Argb error = brightness == Brightness::dark ? 0xFFEF4444 : 0xFFDC2626;
    return new RiskBanner(kLineIconTriangleAlert, error, text, parent);
}

void RiskBanner::themeChanged(Brightness current) {
    const RiskBannerColors colors = riskBannerColors(tone_, current == Brightness::dark);
    setLook({colors.fill, colors.border, 12.0, kTransparent, QMargins(24, 0, 24, 12)});
    styleLabel(*text_, ThemeHost::tokensAt(this).bodyS(), colors.text);
}

}  // namespace quorvel::cards
