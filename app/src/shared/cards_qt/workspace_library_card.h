#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QString>
#include <functional>

#include "shared/cards/workspace_card.h"
#include "shared/cards_qt/rounded_box.h"

namespace quorvel::cards {

// A document card of the workspace library grid. A tap opens the item, or toggles its
// selection in selection mode; the checkbox always toggles.
class WorkspaceLibraryCard : public RoundedBox {
public:
    struct Actions {
        std::function<void()> open;
        std::function<void()> toggleSelection;
    };

    // `trailing` (the item's menu, may be null) is taken over by the card.
    WorkspaceLibraryCard(WorkspaceCardItem item, bool selected, bool selectionMode, const QString& editedLabel,
                         Actions actions, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QCheckBox& checkBox() const { return *check_; }
    QLabel& titleLabel() const { return *title_; }
    QLabel& metaLabel() const { return *meta_; }
    // The favourite star, or null for items that are not favourites.
    QLabel* starLabel() const { return star_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    WorkspaceCardItem item_;
    bool selected_;
    QCheckBox* check_;
    QLabel* star_ = nullptr;
    QLabel* title_;
    QLabel* meta_;
};

}  // namespace quorvel::cards
