#pragma once

#include <exception>

#include "core/offline/retry_recovery_message.h"
#include "core/offline/survival_notices.h"

namespace quorvel::offline {

// The notice for a failed step: the error classified, the message resolved for the operation,
// its title and body joined by ": ", and the action label when the message offers a retry.
RecoveryNotice recoveryNoticeFor(const std::exception_ptr& error, RecoveryOperation operation);
RecoveryNotice recoveryNoticeFor(const RetryRecoveryMessage& message);

}  // namespace quorvel::offline
