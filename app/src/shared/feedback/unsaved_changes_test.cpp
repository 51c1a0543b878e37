#include "shared/feedback/unsaved_changes.h"

#include <gtest/gtest.h>

namespace quorvel::feedback {
namespace {

TEST(UnsavedChangesTest, MessageInsertsTheNounAfterThis) {
    EXPECT_EQ(unsavedChangesMessage("spreadsheet"),
              "This spreadsheet has edits that have not been saved. Leaving now discards them.");
    EXPECT_EQ(unsavedChangesMessage("business context"),
              "This business context has edits that have not been saved. Leaving now discards them.");
}

TEST(UnsavedChangesTest, ButtonsInOrderWithSaveEmphasisedAndDismissalKeepsEditing) {
    const auto& buttons = unsavedChangesButtons();
    EXPECT_EQ(buttons[0].label, "Keep editing");
    EXPECT_EQ(buttons[0].choice, UnsavedChangesChoice::keepEditing);
    EXPECT_EQ(buttons[1].label, "Discard");
    EXPECT_EQ(buttons[1].choice, UnsavedChangesChoice::discard);
    EXPECT_EQ(buttons[2].label, "Save");
    EXPECT_EQ(buttons[2].choice, UnsavedChangesChoice::save);
    EXPECT_FALSE(buttons[0].emphasised);
    EXPECT_FALSE(buttons[1].emphasised);
    EXPECT_TRUE(buttons[2].emphasised);
    EXPECT_EQ(kUnsavedChangesDismissed, UnsavedChangesChoice::keepEditing);
}

}  // namespace
}  // namespace quorvel::feedback
