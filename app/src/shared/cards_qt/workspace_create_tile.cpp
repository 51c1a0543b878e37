#include "shared/cards_qt/workspace_create_tile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/cards_qt/card_icons.h"
#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel::cards {
namespace {

constexpr int kTileHeight = 72;
constexpr Argb kTitleColor = 0xFF0F172A;

}  // namespace

WorkspaceCreateTile::WorkspaceCreateTile(std::string iconName, std::string_view title, std::string_view subtitle,
                                         std::function<void()> onTap, QWidget* parent)
    : RoundedBox(parent), iconName_(std::move(iconName)), icon_(new QLabel(this)),
      title_(new QLabel(uiText(title), this)), subtitle_(new QLabel(uiText(subtitle), this)) {
    setFixedHeight(kTileHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    icon_->setFixedSize(20, 20);
    row->addWidget(icon_);

    auto* column = new QVBoxLayout();
    column->setSpacing(3);
    column->addStretch(1);
    TextStyle titleStyle;
    titleStyle.size = 15.5;
    titleStyle.weight = 600;
    styleLabel(*title_, titleStyle, kTitleColor);
    TextStyle subtitleStyle;
    subtitleStyle.size = 13.5;
    styleLabel(*subtitle_, subtitleStyle, kMuted);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    column->addStretch(1);
    row->addLayout(column, 1);

    auto* chevron = new QLabel(this);
    chevron->setPixmap(icons::iconPixmap(cardIconName(kLineIconChevronRight), 18, toQColor(kMuted)));
    row->addWidget(chevron);

    setAccessibleName(title_->text());
    setOnTap(std::move(onTap));
    paintState();
}

void WorkspaceCreateTile::hoverChanged(bool) { paintState(); }

void WorkspaceCreateTile::paintState() {
    setLook({isHovered() ? kHoverFill : kWhite, std::nullopt, 10.0, kTransparent, {}});
    icon_->setPixmap(icons::iconPixmap(iconName_, 20, toQColor(iconColor())));
}

}  // namespace quorvel::cards
