#include "features/archive/presentation/widgets/archive_summary_header.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/failures/file_limits.h"
#include "core/file_types/file_types.h"
#include "features/archive/presentation/widgets/archive_saved_share.h"
#include "features/archive/presentation/widgets/elided_label.h"
#include "l10n/app_language.h"
#include "shared/badges_qt/file_badge_widget.h"
#include "shared/cards_qt/label_style.h"
#include "shared/cards_qt/wrap_layout.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::archive {
namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// "Label <b>value</b>": the label, a blank and the value in bold.
QLabel* figureLabel(const QString& label, const QString& value, QWidget* parent) {
    auto* figure = new QLabel(parent);
    figure->setTextFormat(Qt::RichText);
    figure->setText(label.toHtmlEscaped() + QStringLiteral(" <b>") + value.toHtmlEscaped() + QStringLiteral("</b>"));
    figure->setAccessibleName(label + QLatin1Char(' ') + value);
    return figure;
}

QString groupedCount(std::int64_t count) {
    return QLocale(QString::fromStdString(currentLanguageCode())).toString(static_cast<qlonglong>(count));
}

badges::FileBadgeSettings badgeFor(const std::string& name) {
    const file_types::FileTypeSpec& type = file_types::FileTypes::forName(name);
    badges::FileBadgeSettings settings;
    settings.kind = type.badge();
    settings.label = type.badgeLabel();
    settings.glyph = type.badgeGlyph();
    settings.color = type.accent();
    settings.height = ArchiveSummaryHeader::kBadgeSize;
    return settings;
}

}  // namespace

ArchiveSummaryHeader::ArchiveSummaryHeader(ArchiveSummaryHeaderInput input, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("archive_summary_header"));
    const ArchiveListing& listing = input.listing;

    info_ = new QWidget(this);
    auto* infoRow = new QHBoxLayout(info_);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->setSpacing(12);
    infoRow->addWidget(new badges::FileBadgeWidget(badgeFor(input.displayName), info_), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(6);
    title_ = new ElidedLabel(qText(input.displayName), info_);
    title_->setObjectName(QStringLiteral("archive_title"));
    texts->addWidget(title_);

    auto* figuresBox = new QWidget(info_);
    auto* figures = new cards::WrapLayout(kFigureSpacing, kFigureRunSpacing, false, figuresBox);
    figures->setContentsMargins(0, 0, 0, 0);
    const QString unpackedSize = qText(FileLimits::formatFileSize(static_cast<std::uint64_t>(listing.expandedBytes())));
    const QString unpacked = listing.expandedIsLowerBound
                                 ? cards::catalogFormat("viewerArchiveSizeAtLeast", {{"size", unpackedSize.toStdString()}})
                                 : unpackedSize;
    const std::pair<QString, QString> values[] = {
        {cards::catalogText("viewerArchiveMetricItems"), groupedCount(listing.fileCount())},
        {cards::catalogText("viewerArchiveMetricUnpacked"), unpacked},
        {cards::catalogText("viewerArchiveMetricPacked"),
         qText(FileLimits::formatFileSize(static_cast<std::uint64_t>(std::max<std::int64_t>(listing.archiveBytes, 0))))},
        {cards::catalogText("viewerArchiveMetricSaved"),
         qText(archiveSavedShareText(listing.expandedBytes(), listing.archiveBytes))},
    };
    for (const auto& [label, value] : values) {
        QLabel* figure = figureLabel(label, value, figuresBox);
        figures->addWidget(figure);
        figures_.push_back(figure);
    }
    texts->addWidget(figuresBox);
    infoRow->addLayout(texts, 1);

    buttons_ = new QWidget(this);
    auto* buttonRow = new cards::WrapLayout(kButtonSpacing, kButtonSpacing, false, buttons_);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    extractSelected_ = new QPushButton(cards::catalogText("viewerArchiveExtractSelected"), buttons_);
    extractSelected_->setObjectName(QStringLiteral("archive_extract_selected"));
    extractSelected_->setEnabled(input.hasSelection && !input.busy);
    extractAll_ = new QPushButton(cards::catalogText("viewerArchiveExtractAll"), buttons_);
    extractAll_->setObjectName(QStringLiteral("archive_extract_all"));
    extractAll_->setEnabled(input.canExtractAll && !input.busy);
    buttonRow->addWidget(extractSelected_);
    buttonRow->addWidget(extractAll_);
    if (input.onExtractSelected) {
        connect(extractSelected_, &QPushButton::clicked, this, [callback = input.onExtractSelected] { callback(); });
    }
    if (input.onExtractAll) {
        connect(extractAll_, &QPushButton::clicked, this, [callback = input.onExtractAll] { callback(); });
    }

    outer_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->addWidget(info_, 1);
    outer_->addWidget(buttons_, 0, Qt::AlignTop);
    arrange(width());
    syncTheme();
}

void ArchiveSummaryHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::StyleChange) {
        syncTheme();
    }
}

void ArchiveSummaryHeader::showEvent(QShowEvent* event) {
    syncTheme();
    QWidget::showEvent(event);
}

void ArchiveSummaryHeader::syncTheme() {
    const Brightness brightness = ThemeHost::brightnessAt(this);
    if (styledFor_ == brightness || title_ == nullptr || extractSelected_ == nullptr) {
        return;
    }
    styledFor_ = brightness;
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    cards::styleLabel(*title_, tokens.titleL(), tokens.onSurface());
    for (QLabel* figure : figures_) {
        cards::styleLabel(*figure, tokens.bodyS(), tokens.onSurfaceVariant());
    }
    extractSelected_->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                       " padding: 8px 16px; }"
                       "QPushButton:disabled { color: %3; border-color: %3; }")
            .arg(cards::cssColor(tokens.primary()), cards::cssColor(tokens.outline()),
                 cards::cssColor(tokens.slate400())));
}

std::vector<QString> ArchiveSummaryHeader::figureTexts() const {
    std::vector<QString> texts;
    texts.reserve(figures_.size());
    for (const QLabel* figure : figures_) {
        texts.push_back(figure->accessibleName());
    }
    return texts;
}

int ArchiveSummaryHeader::heightForWidth(int width) const {
    const int infoHeight = info_->layout()->totalHeightForWidth(width);
    const int buttonsHeight = buttons_->layout()->totalHeightForWidth(width);
    if (width >= kWideMinWidth) {
        return std::max(infoHeight, buttons_->sizeHint().height());
    }
    return infoHeight + kButtonsUnderGap + buttonsHeight;
}

void ArchiveSummaryHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ArchiveSummaryHeader::arrange(int width) {
    // A header not laid out yet counts as unbounded: wide.
    const bool beside = width <= 0 || width >= kWideMinWidth;
    if (arranged_ && beside == beside_) {
        return;
    }
    arranged_ = true;
    beside_ = beside;
    outer_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    outer_->setSpacing(beside ? kButtonsBesideGap : kButtonsUnderGap);
    outer_->setStretchFactor(info_, beside ? 1 : 0);
    outer_->setAlignment(buttons_, beside ? Qt::AlignTop : Qt::Alignment());
    updateGeometry();
}

}  // namespace quorvel::archive
