#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvel::feedback {

enum class UnsavedChangesChoice { keepEditing, discard, save };

// English UI texts of the question; each is translated whole at display time.
inline constexpr std::string_view kUnsavedChangesTitle = "Keep your changes?";

// "This <noun> has edits that have not been saved. Leaving now discards them."
std::string unsavedChangesMessage(std::string_view noun);

struct UnsavedChangesButton {
    std::string_view label;
    UnsavedChangesChoice choice;
    bool emphasised;
};

// In display order: keep editing, discard, save (the filled one).
const std::array<UnsavedChangesButton, 3>& unsavedChangesButtons();

// Leaving the dialog without a button loses nothing.
inline constexpr UnsavedChangesChoice kUnsavedChangesDismissed = UnsavedChangesChoice::keepEditing;

}  // namespace quorvel::feedback
