#include "core/offline/recovery_notice.h"

namespace quorvel::offline {

RecoveryNotice recoveryNoticeFor(const RetryRecoveryMessage& message) {
    RecoveryNotice notice{message.title + ": " + message.body, std::nullopt};
    if (message.showRetry) {
        notice.retryLabel = message.actionLabel;
    }
    return notice;
}

RecoveryNotice recoveryNoticeFor(const std::exception_ptr& error, RecoveryOperation operation) {
    return recoveryNoticeFor(
        RetryRecoveryMessageResolver::resolve(RetryRecoveryMessageResolver::classify(error), operation));
}

}  // namespace quorvel::offline
