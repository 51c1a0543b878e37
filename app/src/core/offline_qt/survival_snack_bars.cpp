#include "core/offline_qt/survival_snack_bars.h"

#include <utility>

#include "shared/feedback_qt/snack_bar_host_widget.h"

namespace quorvel::offline_qt {

void SnackBarSurvivalNotices::showBlocked(const std::string& message) {
    feedback::SnackBarContent content;
    content.message = message;
    // English texts translate; the organisation's refusal is already translated and the tables
    // leave it as it is.
    content.translateMessage = true;
    feedback::showAppSnackBar(context_, std::move(content));
}

void SnackBarSurvivalNotices::showRecovery(const offline::RecoveryNotice& notice, std::function<void()> retry) {
    feedback::SnackBarContent content;
    content.message = notice.text;
    content.translateMessage = true;
    feedback::SnackBarOptions options;
    if (notice.retryLabel) {
        options.action = feedback::SnackBarAction{*notice.retryLabel, std::move(retry)};
    }
    feedback::showAppSnackBar(context_, std::move(content), std::move(options));
}

bool showBlockedIfNeeded(const offline::SurvivalActionRunner& runner, QWidget* context,
                         offline::OfflineActionType action, offline::QuorvelOfflineFeature feature) {
    SnackBarSurvivalNotices notices(context);
    return runner.showBlockedIfNeeded(notices, action, feature);
}

void showRecovery(const offline::SurvivalActionRunner& runner, QWidget* context, const std::exception_ptr& error,
                  std::function<void()> retry, offline::RecoveryOperation operation) {
    SnackBarSurvivalNotices notices(context);
    runner.showRecovery(notices, error, std::move(retry), operation);
}

}  // namespace quorvel::offline_qt
