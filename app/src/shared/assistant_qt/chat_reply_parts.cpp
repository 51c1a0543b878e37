#include "shared/assistant_qt/chat_reply_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/assistant_qt/assistant_icons.h"
#include "shared/cards_qt/label_style.h"
#include "shared/cards_qt/wrap_layout.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::assistant {

QString sourceChipText(const ChatReplySource& source) {
    const SourceChipLabel label = sourceChipLabel(source);
    switch (label.kind) {
        case SourceChipLabel::Kind::page:
            return cards::catalogFormat("corpusChatSourcePage", {{"page", std::int64_t{label.first}}});
        case SourceChipLabel::Kind::part:
            return cards::catalogFormat("corpusChatSourcePart",
                                        {{"part", std::int64_t{label.first}}, {"count", std::int64_t{label.second}}});
        case SourceChipLabel::Kind::title:
            break;
    }
    return QString::fromStdString(label.title);
}

ReplyErrorText::ReplyErrorText(const std::optional<std::string>& error, const std::string& replyText,
                               QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)),
      text_(new QLabel(QString::fromStdString(error.value_or(replyText)), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(icon_, 0, Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text_, 1);
    row->addStretch(0);
    setAccessibleName(text_->text());
    applyTheme();
}

void ReplyErrorText::showEvent(QShowEvent* event) {
    applyTheme();
    QWidget::showEvent(event);
}

void ReplyErrorText::applyTheme() {
    const Argb color = ThemeHost::brightnessAt(this) == Brightness::dark ? 0xFFEF4444 : 0xFFDC2626;
    icon_->setPixmap(icons::iconPixmap(assistantIconName(kLineIconCircleAlert), 16, toQColor(color)));
    cards::styleLabel(*text_, ThemeHost::tokensAt(this).bodyS(), color);
}

SourceChip::SourceChip(const ChatReplySource& source, QWidget* parent)
    : RoundedBox(parent), icon_(new QLabel(this)), label_(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(4);
    row->addWidget(icon_);
    const QString text = sourceChipText(source);
    label_->setText(label_->fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(kSourceChipLabelMaxWidth)));
    label_->setMaximumWidth(static_cast<int>(kSourceChipLabelMaxWidth));
    row->addWidget(label_);
    setToolTip(QString::fromStdString(source.excerpt));
    setAccessibleName(text);
    themeChanged(brightness());
}

void SourceChip::themeChanged(Brightness) {
    const Argb primary = ThemeHost::themeAt(this).colorScheme.primary;
    setLook({withOpacity(primary, 0.08), withOpacity(primary, 0.25), 999.0, kTransparent, {}});
    icon_->setPixmap(icons::iconPixmap(assistantIconName(kLineIconFileText), 14, toQColor(primary)));
    cards::styleLabel(*label_, ThemeHost::tokensAt(this).labelS(), primary);
}

SourceChips::SourceChips(const std::vector<ChatReplySource>& sources, QWidget* parent)
    : QWidget(parent), heading_(new QLabel(cards::catalogText("corpusChatSourcesLabel"), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(heading_, 0, Qt::AlignLeft);
    auto* chipsHost = new QWidget(this);
    auto* wrap = new cards::WrapLayout(6, 6, false, chipsHost);
    for (const ChatReplySource& source : sources) {
        auto* chip = new SourceChip(source, chipsHost);
        wrap->addWidget(chip);
        chips_.push_back(chip);
    }
    column->addWidget(chipsHost);
    applyTheme();
}

void SourceChips::showEvent(QShowEvent* event) {
    applyTheme();
    QWidget::showEvent(event);
}

void SourceChips::applyTheme() {
    const bool dark = ThemeHost::brightnessAt(this) == Brightness::dark;
    cards::styleLabel(*heading_, ThemeHost::tokensAt(this).labelS(), dark ? 0xFF94A3B8 : 0xFF576174);
}

}  // namespace quorvel::assistant
