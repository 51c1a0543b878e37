#include "core/offline/survival_action_runner.h"

#include "core/logging/app_logger.h"
#include "core/offline/offline_providers.h"
#include "core/offline/recovery_notice.h"
#include "shared/errors/error_text.h"
#include "shared/errors/user_message.h"

namespace quorvel::offline {

namespace detail {

void logRunJobFailure(const std::exception_ptr& error) {
    AppLogger::w("SurvivalActionRunner.runJob failed", errorTextOf(error));
}

void logTrackingFailure(const std::exception_ptr& error) {
    AppLogger::w("[SurvivalActionRunner] job record not written", errorTextOf(error));
}

std::string jobFailureText(const std::exception_ptr& error) { return userMessageFor(error); }

}  // namespace detail

OfflineActionResolution SurvivalActionRunner::guard(OfflineActionType action, QuorvelOfflineFeature feature) const {
    const OfflineActionResolver resolver = read(offlineActionResolverProvider);
    return resolver(action, feature);
}

bool SurvivalActionRunner::showBlockedIfNeeded(SurvivalNotices& notices, OfflineActionType action,
                                               QuorvelOfflineFeature feature) const {
    const OfflineActionResolution resolution = guard(action, feature);
    if (resolution.canProceed()) {
        return false;
    }
    notices.showBlocked(resolution.message);
    return true;
}

void SurvivalActionRunner::showRecovery(SurvivalNotices& notices, const std::exception_ptr& error,
                                        std::function<void()> retry, RecoveryOperation operation) const {
    notices.showRecovery(recoveryNoticeFor(error, operation), std::move(retry));
}

}  // namespace quorvel::offline
