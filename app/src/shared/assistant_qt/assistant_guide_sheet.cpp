#include "shared/assistant_qt/assistant_guide_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "shared/assistant_qt/assistant_icons.h"
#include "shared/cards_qt/label_style.h"
#include "shared/cards_qt/wrap_layout.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::assistant {
namespace {

QString entryTitle(const AssistantGuideEntry& entry) {
    return entry.titleSource == GuideTitleSource::catalog ? cards::catalogText(entry.title) : cards::uiText(entry.title);
}

}  // namespace

AssistantGuideSheet::AssistantGuideSheet(AssistantKind current, QWidget* parent)
    : QScrollArea(parent), heading_(new QLabel(cards::catalogText(kAssistantGuideTitleKey))) {
    setObjectName(QStringLiteral("assistant_guide"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setMaximumWidth(static_cast<int>(kAssistantGuideMaxWidth));
    const DesignTokens tokens = ThemeHost::tokensAt(parent);
    const ThemeData theme = ThemeHost::themeAt(parent);
    const Argb text = theme.colorScheme.onSurface;

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(12);
    heading_->setParent(content);
    heading_->setWordWrap(true);
    cards::styleLabel(*heading_, tokens.titleL(), text);
    column->addWidget(heading_);

    for (const AssistantGuideEntry& entry : assistantGuideEntries()) {
        auto* divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);

        auto* block = new QWidget(content);
        block->setObjectName(QStringLiteral("assistant_guide_") + QString::fromUtf8(assistantKindName(entry.kind).data()));
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(4);
        auto* line = new QWidget(block);
        auto* wrap = new cards::WrapLayout(8, 2, false, line);
        auto* title = new QLabel(entryTitle(entry), line);
        TextStyle titleStyle = tokens.titleSmall();
        titleStyle.weight = 700;
        cards::styleLabel(*title, titleStyle, text);
        wrap->addWidget(title);
        if (entry.kind == current) {
            marker_ = new QLabel(cards::catalogText(kAssistantGuideCurrentKey), line);
            marker_->setObjectName(QStringLiteral("assistant_guide_current"));
            cards::styleLabel(*marker_, tokens.labelS(), theme.colorScheme.primary);
            wrap->addWidget(marker_);
        }
        blockColumn->addWidget(line);
        auto* description = new QLabel(cards::catalogText(entry.descriptionKey), block);
        description->setWordWrap(true);
        cards::styleLabel(*description, tokens.bodyM(), text);
        blockColumn->addWidget(description);
        block->setAccessibleName(title->text());
        column->addWidget(block);
    }
    column->addStretch(1);
    setWidget(content);
}

QWidget* AssistantGuideSheet::block(AssistantKind kind) const {
    return widget()->findChild<QWidget*>(QStringLiteral("assistant_guide_") +
                                         QString::fromUtf8(assistantKindName(kind).data()));
}

QDialog* showAssistantGuide(AssistantKind current, QWidget* parent) {
    auto* dialog = new QDialog(parent != nullptr ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(cards::catalogText(kAssistantGuideTitleKey));
    dialog->setAccessibleName(dialog->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 8, 0, 0);
    // The drag handle of the sheet.
    auto* handle = new QFrame(dialog);
    handle->setFixedSize(32, 4);
    handle->setStyleSheet(QStringLiteral("background: palette(mid); border-radius: 2px;"));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addWidget(new AssistantGuideSheet(current, dialog));
    if (const QScreen* screen = dialog->screen()) {
        dialog->setMaximumHeight(static_cast<int>(screen->availableGeometry().height() * kAssistantGuideMaxHeightFraction));
    }
    dialog->setMaximumWidth(static_cast<int>(kAssistantGuideMaxWidth));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}

AssistantGuideButton::AssistantGuideButton(AssistantKind kind, std::optional<Argb> color, QWidget* parent)
    : QToolButton(parent), kind_(kind) {
    setObjectName(QStringLiteral("assistant_guide_button"));
    setToolTip(cards::catalogText(kAssistantGuideTitleKey));
    setAccessibleName(toolTip());
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    const QColor iconColor = color ? toQColor(*color) : palette().color(QPalette::ButtonText);
    setIcon(icons::makeIcon(kGuideButtonIcon, static_cast<int>(kAssistantGuideIconSize), iconColor));
    setIconSize(QSize(20, 20));
    connect(this, &QToolButton::clicked, this, [this] {
        QPointer<QDialog> sheet = showAssistantGuide(kind_, this);
        sheet_ = sheet;
        connect(sheet, &QObject::destroyed, this, [this] { sheet_ = nullptr; });
    });
}

}  // namespace quorvel::assistant
