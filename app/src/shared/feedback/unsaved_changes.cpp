#include "shared/feedback/unsaved_changes.h"

namespace quorvel::feedback {

std::string unsavedChangesMessage(std::string_view noun) {
    std::string message = "This ";
    message += noun;
    message += " has edits that have not been saved. Leaving now discards them.";
    return message;
}

const std::array<UnsavedChangesButton, 3>& unsavedChangesButtons() {
    static const std::array<UnsavedChangesButton, 3> kButtons{{
        {"Keep editing", UnsavedChangesChoice::keepEditing, false},
        {"Discard", UnsavedChangesChoice::discard, false},
        {"Save", UnsavedChangesChoice::save, true},
    }};
    return kButtons;
}

}  // namespace quorvel::feedback
