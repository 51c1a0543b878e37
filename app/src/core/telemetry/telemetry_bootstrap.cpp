#include "core/telemetry/telemetry_bootstrap.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/async/async_errors.h"
#include "core/async/when_all.h"
#include "core/telemetry/telemetry_errors.h"

namespace quorvel {

namespace {

constexpr std::string_view kLateLog = "Telemetry: the privacy choice is late; it applies on arrival";
constexpr std::string_view kFailedLog = "Telemetry: the privacy choice could not be read: ";

bool isTimeout(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

Future<TelemetryGate*> bootstrapTelemetryGate(TelemetryGate& gate, const LoadTelemetryPolicy& loadPolicy,
                                              AppLogger& logger) {
    Future<void> restored = gate.restore();
    Scheduler& scheduler = restored.scheduler();

    Future<TelemetryPolicyState> loaded = [&] {
        try {
            return loadPolicy();
        } catch (...) {
            return makeFailedFuture<TelemetryPolicyState>(scheduler, std::current_exception());
        }
    }();
    TelemetryGate* const target = &gate;
    Future<void> policyApplied = loaded.then([target](const TelemetryPolicyState& policy) { target->applyPolicy(policy); })
                                     .recover([target](std::exception_ptr) {
                                         target->applyPolicy(TelemetryPolicyState{std::nullopt, true});
                                     });

    std::vector<Future<void>> both{restored, policyApplied};
    return whenAll(scheduler, std::move(both))
        .timeoutOrFail(kTelemetryBootWait)
        .then([target] { return target; })
        .recover([target, &logger](std::exception_ptr error) {
            if (isTimeout(error)) {
                logger.warning(kLateLog);
            } else {
                logger.warning(std::string(kFailedLog) + telemetryErrorText(error));
            }
            return target;
        });
}

}  // namespace quorvel
