#include "shared/cards_qt/document_source_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/badges/file_types.h"
#include "shared/badges_qt/file_badge_widget.h"
#include "shared/cards/workspace_card.h"
#include "shared/cards_qt/card_icons.h"
#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel::cards {
namespace {

constexpr Argb kTitleColor = 0xFF0B1220;
constexpr Argb kMutedColor = 0xFF7A88A6;
constexpr double kBadgeSize = 54.0;

}  // namespace

DocumentSourceRow::DocumentSourceRow(DocumentRowData document, bool enabled, std::function<void()> onTap,
                                     QWidget* parent)
    : RoundedBox(parent), title_(new QLabel(QString::fromStdString(document.title), this)),
      size_(new QLabel(QString::fromStdString(document.fileSizeDisplay), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 10, 6, 10);
    row->setSpacing(12);
    const std::string badgeName = documentRowBadgeFileName(document.pdfPath, document.title);
    const auto spec = badges::FileTypes::forFile(
        document.mimeType.empty() ? std::nullopt : std::optional<std::string_view>(document.mimeType),
        std::optional<std::string_view>(badgeName));
    row->addWidget(new badges::FileBadgeWidget(badges::FileBadgeSettings::forSpec(spec, kBadgeSize), this));

    auto* column = new QVBoxLayout();
    column->setSpacing(3);
    TextStyle titleStyle;
    titleStyle.size = 14.5;
    titleStyle.weight = 600;
    styleLabel(*title_, titleStyle, kTitleColor);
    TextStyle sizeStyle;
    sizeStyle.size = 12.5;
    styleLabel(*size_, sizeStyle, kMutedColor);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    size_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title_);
    column->addWidget(size_);
    row->addLayout(column, 1);

    auto* chevron = new QLabel(this);
    chevron->setPixmap(icons::iconPixmap(cardIconName(kLineIconChevronRight), 17, toQColor(kMutedColor)));
    row->addWidget(chevron);

    setLook({kTransparent, std::nullopt, 10.0, 0x140B1220, {}});
    setAccessibleName(title_->text());
    setOnTap(std::move(onTap));
    setEnabled(enabled);
}

}  // namespace quorvel::cards
