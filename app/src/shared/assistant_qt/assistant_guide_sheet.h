#pragma once

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <optional>
#include <vector>

#include "shared/assistant/assistant_guide.h"
#include "shared/styles/argb.h"

namespace quorvel::assistant {

// The guide's content: its title, then one block per assistant (title, "You are here" beside
// the current one, description), separated by divider lines, in a scrolling list.
class AssistantGuideSheet : public QScrollArea {
public:
    explicit AssistantGuideSheet(AssistantKind current, QWidget* parent = nullptr);

    QLabel& heading() const { return *heading_; }
    // The "You are here" label; exactly one exists.
    QLabel& currentMarker() const { return *marker_; }
    // The block of an assistant (object name "assistant_guide_<kind>").
    QWidget* block(AssistantKind kind) const;

private:
    QLabel* heading_;
    QLabel* marker_ = nullptr;
};

// Opens the guide as a window-modal sheet over `parent`'s window; the sheet deletes itself
// when closed.
QDialog* showAssistantGuide(AssistantKind current, QWidget* parent);

// The help icon button that every assistant screen puts in its header.
class AssistantGuideButton : public QToolButton {
public:
    AssistantGuideButton(AssistantKind kind, std::optional<Argb> color, QWidget* parent = nullptr);

    AssistantKind kind() const { return kind_; }
    // The sheet the last press opened, while it is open.
    QDialog* openSheet() const { return sheet_; }

private:
    AssistantKind kind_;
    QDialog* sheet_ = nullptr;
};

}  // namespace quorvel::assistant
