#include "core/telemetry/first_action_telemetry.h"

#include <chrono>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

#include "core/async/task.h"
#include "core/telemetry/telemetry_errors.h"

namespace quorvel {

namespace {

constexpr std::string_view kInstallTimestampTrace = "Install timestamp not recorded: ";

Task<void> ensureInstallTimestampTask(PreferencesStore& preferences, const WallClock& clock,
                                      const LocalTimeZone& zone, DebugTraceSink trace) {
    std::exception_ptr failure;
    try {
        const bool stored = co_await preferences.containsKey(std::string(kFirstLaunchAtKey));
        if (!stored) {
            co_await preferences.setString(std::string(kFirstLaunchAtKey),
                                           LocalDateTime::at(clock.now(), zone).toIso8601());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        trace(std::string(kInstallTimestampTrace) + telemetryErrorText(failure));
    }
}

Task<void> recordIfFirstTask(PreferencesStore& preferences, const TelemetryGate& gate, OutcomeEventWriter writer,
                             const WallClock& clock, const LocalTimeZone& zone, OutcomeEvent event) {
    // Anything but a stored true (also a value of another type) counts as not handled yet.
    const std::optional<PreferenceValue> handled = co_await preferences.get(std::string(kFirstActionRecordedKey));
    if (handled && std::holds_alternative<bool>(*handled) && std::get<bool>(*handled)) {
        co_return;
    }
    if (gate.effectiveLevel() == TelemetryLevel::usage) {
        const std::optional<PreferenceValue> launch = co_await preferences.get(std::string(kFirstLaunchAtKey));
        const WallClock::TimePoint now = clock.now();
        std::optional<WallClock::TimePoint> installedAt;
        if (launch && std::holds_alternative<std::string>(*launch)) {
            installedAt = parseIso8601(std::get<std::string>(*launch), zone);
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - installedAt.value_or(now));
        event.metadata["timeToFirstActionMs"] = elapsed.count();
        co_await writer.write(std::move(event));
    }
    co_await preferences.setBool(std::string(kFirstActionRecordedKey), true);
}

}  // namespace

FirstActionTelemetry::FirstActionTelemetry(Scheduler& scheduler, PreferencesStore& preferences,
                                           const TelemetryGate& gate, OutcomeEventWriter writer,
                                           const WallClock& clock, const LocalTimeZone& zone, DebugTraceSink trace)
    : scheduler_(scheduler),
      preferences_(preferences),
      gate_(gate),
      writer_(std::move(writer)),
      clock_(clock),
      zone_(zone),
      trace_(std::move(trace)) {}

Future<void> FirstActionTelemetry::ensureInstallTimestamp() const {
    return ensureInstallTimestampTask(preferences_, clock_, zone_, trace_).start(scheduler_);
}

Future<void> FirstActionTelemetry::recordIfFirst(std::string actionType, std::vector<std::string> documentIds,
                                                 std::string summary, std::string userId) const {
    OutcomeEvent event;
    event.userId = std::move(userId);
    event.source = OutcomeEventSource::nextAction;
    event.actionType = std::move(actionType);
    event.status = OutcomeEventStatus::success;
    event.summary = std::move(summary);
    event.documentIds = std::move(documentIds);
    return recordIfFirstTask(preferences_, gate_, writer_, clock_, zone_, std::move(event)).start(scheduler_);
}

}  // namespace quorvel
