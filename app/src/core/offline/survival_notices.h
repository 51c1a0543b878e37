#pragma once

// Where SurvivalActionRunner shows its notices: the screen's snack bar in the application
// (offline_qt), a recording double in tests.

#include <functional>
#include <optional>
#include <string>

namespace quorvel::offline {

// The notice after a failed step. English UI text, translated where it is shown.
struct RecoveryNotice {
    // The message's title, ": " and its body, translated as one text.
    std::string text;
    // Set when the notice offers to retry: the label of the action that retries. Such a notice
    // stays until dismissed; one without closes by itself.
    std::optional<std::string> retryLabel;

    friend bool operator==(const RecoveryNotice&, const RecoveryNotice&) = default;
};

class SurvivalNotices {
public:
    virtual ~SurvivalNotices() = default;

    // A refusal that closes by itself. `message` is English UI text, or the organisation's
    // refusal already in the UI language (which the UI text tables leave as it is).
    virtual void showBlocked(const std::string& message) = 0;

    // `retry` is called when the person presses the notice's action (only when it has one).
    virtual void showRecovery(const RecoveryNotice& notice, std::function<void()> retry) = 0;
};

}  // namespace quorvel::offline
