#include "shared/assistant_qt/stellaro_surfaces.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/assistant/stellaro_style.h"
#include "shared/assistant_qt/assistant_icons.h"
#include "shared/assistant_qt/stellaro_frames.h"
#include "shared/cards_qt/label_style.h"
#include "shared/cards_qt/wrap_layout.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::assistant {

StellaroSurfaceCard::StellaroSurfaceCard(QWidget* child, QMargins padding, QMargins margin,
                                         std::optional<Argb> borderColor, std::function<void()> onTap,
                                         QWidget* parent)
    : RoundedBox(parent), margin_(margin), borderColor_(borderColor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin + padding);
    if (child != nullptr) {
        child->setParent(this);
        layout->addWidget(child);
    }
    setOnTap(std::move(onTap));
    themeChanged(brightness());
}

void StellaroSurfaceCard::themeChanged(Brightness current) {
    const Argb border = borderColor_.value_or(ThemeHost::tokensAt(this).borderSubtle());
    setLook({stellaro::surface(current == Brightness::dark), stellaro::surfaceCardBorder(border), 16.0,
             isTappable() ? 0x0F000000U : kTransparent, margin_});
}

StellaroHeroPanel::StellaroHeroPanel(std::string iconName, const QString& title, const QString& subtitle,
                                     Argb accent, std::vector<QWidget*> chips, QWidget* action, QWidget* parent)
    : RoundedBox(parent), accent_(accent),
      frame_(new StellaroIconFrame(std::move(iconName), accent, stellaro::kHeroFrameSize, this)),
      title_(new QLabel(title, this)), subtitle_(new QLabel(subtitle, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(frame_, 0, Qt::AlignTop);
    row->addSpacing(14);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    title_->setWordWrap(true);
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    if (action != nullptr) {
        action->setParent(this);
        row->addSpacing(10);
        row->addWidget(action, 0, Qt::AlignTop);
    }
    column->addLayout(row);
    if (!chips.empty()) {
        chipsRow_ = new QWidget(this);
        auto* wrap = new cards::WrapLayout(8, 8, false, chipsRow_);
        for (QWidget* chip : chips) {
            chip->setParent(chipsRow_);
            wrap->addWidget(chip);
        }
        column->addWidget(chipsRow_);
    }
    setAccessibleName(title);
    themeChanged(brightness());
}

void StellaroHeroPanel::themeChanged(Brightness current) {
    const bool dark = current == Brightness::dark;
    setLook({stellaro::surface(dark), stellaro::heroBorder(accent_), 16.0, kTransparent, {}});
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    cards::styleLabel(*title_, tokens.headingM().withWeight(900), dark ? 0xFFF8FAFC : 0xFF0F172A);
    cards::styleLabel(*subtitle_, tokens.bodyS(), stellaro::mutedText(dark));
}

StellaroSectionHeader::StellaroSectionHeader(std::string iconName, const QString& title, const QString& subtitle,
                                             std::optional<Argb> accent, QWidget* parent)
    : QWidget(parent),
      frame_(new StellaroIconFrame(std::move(iconName),
                                   accent.value_or(ThemeHost::themeAt(parent).colorScheme.primary),
                                   stellaro::kSectionFrameSize, this)) {
    const bool dark = ThemeHost::brightnessAt(parent) == Brightness::dark;
    const DesignTokens tokens = ThemeHost::tokensAt(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(frame_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    auto* subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setWordWrap(true);
    cards::styleLabel(*titleLabel, tokens.titleM().withWeight(900), dark ? 0xFFF8FAFC : 0xFF0F172A);
    cards::styleLabel(*subtitleLabel, tokens.bodyS(), stellaro::faintText(dark));
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    setAccessibleName(title);
}

std::unique_ptr<QWidget> makeEmptyMemoryState(QWidget* themeSource) {
    const bool dark = ThemeHost::brightnessAt(themeSource) == Brightness::dark;
    const DesignTokens tokens = ThemeHost::tokensAt(themeSource);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* icon = new QLabel(content);
    icon->setPixmap(icons::iconPixmap(assistantIconName(kLineIconBrain), 32, toQColor(stellaro::faintText(dark))));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* title = new QLabel(cards::uiText("No memories yet"), content);
    cards::styleLabel(*title, tokens.titleM(), dark ? 0xFFF8FAFC : 0xFF0F172A);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    auto* body = new QLabel(cards::uiText("Upload documents or use Studio to start building memory."), content);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    cards::styleLabel(*body, tokens.bodyS(), stellaro::mutedText(dark));
    column->addWidget(body);
    auto card = std::make_unique<StellaroSurfaceCard>(content, QMargins(24, 24, 24, 24), QMargins(), std::nullopt,
                                                      nullptr, nullptr);
    card->setAccessibleName(title->text());
    return card;
}

}  // namespace quorvel::assistant
