#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "shared/assistant/source_chip_label.h"
#include "shared/cards_qt/rounded_box.h"

namespace quorvel::assistant {

// The error row of a failed library chat reply: alert icon and the error message (or the
// reply text without one), in the theme's error red.
class ReplyErrorText : public QWidget {
public:
    ReplyErrorText(const std::optional<std::string>& error, const std::string& replyText, QWidget* parent = nullptr);
    QLabel& textLabel() const { return *text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyTheme();

    QLabel* icon_;
    QLabel* text_;
};

// One source chip: file icon and label in the primary colour, the excerpt as tooltip.
class SourceChip : public cards::RoundedBox {
public:
    explicit SourceChip(const ChatReplySource& source, QWidget* parent = nullptr);
    QLabel& label() const { return *label_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    QLabel* icon_;
    QLabel* label_;
};

// The "Sources" label and a wrapping row of chips.
class SourceChips : public QWidget {
public:
    explicit SourceChips(const std::vector<ChatReplySource>& sources, QWidget* parent = nullptr);
    QLabel& heading() const { return *heading_; }
    const std::vector<SourceChip*>& chips() const { return chips_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyTheme();

    QLabel* heading_;
    std::vector<SourceChip*> chips_;
};

// The chip text in the current language.
QString sourceChipText(const ChatReplySource& source);

}  // namespace quorvel::assistant
