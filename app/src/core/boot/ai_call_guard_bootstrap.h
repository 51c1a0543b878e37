#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/boot/ai_call_guard.h"
#include "core/logging/app_logger.h"
#include "core/policy/enterprise_policy.h"

namespace quorvel::boot {

// How long start-up waits for the stored AI mode and the organisation policy; both still apply
// when late.
inline constexpr std::chrono::seconds kAiCallGuardBootWait{1};

inline constexpr std::string_view kAiPolicyLateLog = "AI mode: the organisation policy is late; AI stays off";
inline constexpr std::string_view kAiStoredModeLateLog =
    "AI mode: the stored setting is late; applying it on arrival";
inline constexpr std::string_view kAiStoredModeFailedLog = "AI mode: the stored setting could not be read: ";
inline constexpr std::string_view kAiAccountSyncNoGuardLog =
    "AI mode: no installed guard; the account copy is not kept";

// Where the policy comes from. An empty load means no policy reader is configured: nothing is
// managed then. readsPolicyStore: the reader reads a real policy store, so a late policy must
// keep AI off until it arrives.
struct AiPolicySource {
    std::function<Future<policy::EnterprisePolicy>()> load;
    bool readsPolicyStore = false;
};

// The boot step: restores the stored mode and loads the policy together, and completes with the
// guard when both are in or after kAiCallGuardBootWait, whichever comes first. At the time-out,
// when no policy has arrived from a policy store, logs kAiPolicyLateLog and applies a blocking
// policy; when the stored mode has not arrived, logs kAiStoredModeLateLog. A stored mode that
// cannot be read logs kAiStoredModeFailedLog with the error; a policy that cannot be loaded
// blocks AI. Never fails. The guard must outlive the late results (it is the process's guard).
Future<DefaultAiCallGuard*> bootstrapAiCallGuard(Scheduler& scheduler, DefaultAiCallGuard& guard,
                                                 const AiPolicySource& policy,
                                                 AppLogger& logger = AppLogger::shared());

// Starts keeping the account copy of the AI mode in step with the installed guard, once the
// cloud backend is configured (the caller runs it once per process). Without a guard logs
// kAiAccountSyncNoGuardLog. The account copy lives in the cloud database, which this build does
// not have: with a guard nothing more happens yet.
void startAiModeAccountSync(const DefaultAiCallGuard* guard, AppLogger& logger = AppLogger::shared());

}  // namespace quorvel::boot
