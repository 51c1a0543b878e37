#include "core/boot/ai_call_guard_bootstrap.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/when_all.h"
#include "shared/errors/error_text.h"

namespace quorvel::boot {
namespace {

template <class T, class Call>
Future<T> guarded(Scheduler& scheduler, const Call& call) {
    try {
        Future<T> future = call();
        if (!future.valid()) {
            throw std::logic_error("the AI guard step gave no future");
        }
        return future;
    } catch (...) {
        return makeFailedFuture<T>(scheduler, std::current_exception());
    }
}

}  // namespace

Future<DefaultAiCallGuard*> bootstrapAiCallGuard(Scheduler& scheduler, DefaultAiCallGuard& guard,
                                                 const AiPolicySource& policy, AppLogger& logger) {
    struct Arrivals {
        bool storedMode = false;
        bool policy = false;
    };
    auto arrivals = std::make_shared<Arrivals>();
    DefaultAiCallGuard* const target = &guard;

    Future<void> restored = guarded<void>(scheduler, [target] { return target->restore(); })
                                .then([arrivals] { arrivals->storedMode = true; })
                                .recover([arrivals, &logger](std::exception_ptr error) {
                                    arrivals->storedMode = true;
                                    logger.warning(std::string(kAiStoredModeFailedLog) + errorTextOf(error));
                                });

    Future<void> policyApplied = makeReadyFuture(scheduler);
    if (policy.load) {
        // A late policy replaces the blocking one the time-out put in its place.
        policyApplied = guarded<policy::EnterprisePolicy>(scheduler, policy.load)
                            .then([target, arrivals](const policy::EnterprisePolicy& loaded) {
                                arrivals->policy = true;
                                target->applyPolicy(loaded.blocksAi());
                            })
                            .recover([target, arrivals](std::exception_ptr) {
                                arrivals->policy = true;
                                target->applyPolicy(true);
                            });
    } else {
        arrivals->policy = true;
        guard.applyPolicy(false);
    }

    const bool readsPolicyStore = policy.readsPolicyStore;
    std::vector<Future<void>> both{restored, policyApplied};
    return whenAll(scheduler, std::move(both))
        .timeoutOrFail(kAiCallGuardBootWait)
        .then([target] { return target; })
        .recover([target, arrivals, readsPolicyStore, &logger](std::exception_ptr) {
            if (!arrivals->policy && readsPolicyStore) {
                logger.warning(kAiPolicyLateLog);
                target->applyPolicy(true);
            }
            if (!arrivals->storedMode) {
                logger.warning(kAiStoredModeLateLog);
            }
            return target;
        });
}

void startAiModeAccountSync(const DefaultAiCallGuard* guard, AppLogger& logger) {
    if (guard == nullptr) {
        logger.warning(kAiAccountSyncNoGuardLog);
    }
}

}  // namespace quorvel::boot
