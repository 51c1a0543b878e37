#include "shared/cards_qt/workspace_library_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/badges/file_types.h"
#include "shared/badges_qt/file_badge_widget.h"
#include "shared/cards_qt/card_icons.h"
#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::cards {

WorkspaceLibraryCard::WorkspaceLibraryCard(WorkspaceCardItem item, bool selected, bool selectionMode,
                                           const QString& editedLabel, Actions actions, QWidget* trailing,
                                           QWidget* parent)
    : RoundedBox(parent), item_(std::move(item)), selected_(selected), check_(new QCheckBox(this)),
      title_(new QLabel(this)), meta_(new QLabel(this)) {
    const QString title =
        item_.title.empty() ? catalogText(kUntitledDocumentKey) : QString::fromStdString(item_.title);
    setObjectName(QString::fromStdString(std::string(kWorkspaceCardKeyPrefix) + item_.id));
    setAccessibleName(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 4, 12);
    column->setSpacing(0);

    auto* top = new QHBoxLayout();
    check_->setChecked(selected_);
    check_->setObjectName(QString::fromStdString(std::string(kWorkspaceSelectKeyPrefix) + item_.id));
    check_->setAccessibleName(catalogFormat("wsSelectItem", {{"title", title.toStdString()}}));
    connect(check_, &QCheckBox::clicked, this, [toggle = actions.toggleSelection] {
        if (toggle) {
            toggle();
        }
    });
    top->addWidget(check_);
    top->addStretch(1);
    if (item_.isFavourite) {
        star_ = new QLabel(this);
        star_->setFixedSize(14, 14);
        star_->setAccessibleName(catalogText("homeNavStarred"));
        top->addWidget(star_);
    }
    if (trailing != nullptr) {
        trailing->setParent(this);
        top->addWidget(trailing);
    }
    column->addLayout(top);

    const auto spec = badges::FileTypes::forFile(
        item_.mimeType.empty() ? std::nullopt : std::optional<std::string_view>(item_.mimeType),
        std::optional<std::string_view>(item_.fileName));
    auto* badge = new badges::FileBadgeWidget(badges::FileBadgeSettings::forSpec(spec, kWorkspaceCardBadgeSize), this);
    auto* badgeRow = new QHBoxLayout();
    badgeRow->setContentsMargins(8, 0, 0, 0);
    badgeRow->addWidget(badge);
    badgeRow->addStretch(1);
    column->addLayout(badgeRow);
    column->addStretch(1);

    title_->setText(title);
    title_->setWordWrap(true);
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 4);
    title_->setContentsMargins(8, 0, 8, 0);
    column->addWidget(title_);
    column->addSpacing(2);
    meta_->setText(QString::fromStdString(workspaceCardMeta(item_, editedLabel.toStdString())));
    meta_->setContentsMargins(8, 0, 8, 0);
    meta_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(meta_);

    auto tapAction = workspaceCardTap(selectionMode) == WorkspaceCardTap::toggleSelection ? actions.toggleSelection
                                                                                         : actions.open;
    setOnTap(tapAction ? tapAction : [] {});
    setTabOrder(this, check_);
    themeChanged(brightness());
}

void WorkspaceLibraryCard::themeChanged(Brightness current) {
    const bool dark = current == Brightness::dark;
    const WorkspaceCardColors colors = workspaceCardColors(selected_, dark);
    setLook({colors.fill, colors.outline, kWorkspaceCardRadius, withOpacity(colors.accent, 0.04), {}});
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    styleLabel(*title_, tokens.labelL(), dark ? 0xFFF8FAFC : 0xFF0F172A);
    styleLabel(*meta_, tokens.labelS(), colors.meta);
    if (star_ != nullptr) {
        star_->setPixmap(icons::iconPixmap(cardIconName(kLineIconStar), 14, toQColor(colors.star)));
    }
}

}  // namespace quorvel::cards
