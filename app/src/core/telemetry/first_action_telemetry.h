#pragma once

// The install time and the first useful action after installation, for the time-to-first-action
// success metric.

#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/preferences/preferences_store.h"
#include "core/telemetry/local_date_time.h"
#include "core/telemetry/outcome_event_writer.h"
#include "core/telemetry/telemetry_gate.h"
#include "shared/utils/debug_trace.h"

namespace quorvel {

// ISO-8601 local time of the first recorded start; never replaced.
inline constexpr std::string_view kFirstLaunchAtKey = "quorvel_first_launch_at";
// True once the first useful action has been handled, recorded or not.
inline constexpr std::string_view kFirstActionRecordedKey = "quorvel_first_action_recorded";

class FirstActionTelemetry {
public:
    // Everything but the writer is borrowed and must outlive the calls still running; the
    // object itself may go before them.
    FirstActionTelemetry(Scheduler& scheduler, PreferencesStore& preferences, const TelemetryGate& gate,
                         OutcomeEventWriter writer, const WallClock& clock, const LocalTimeZone& zone,
                         DebugTraceSink trace = debugTraceSink());

    // Stores the present local time under kFirstLaunchAtKey unless something is stored there.
    // Never fails (a failure is a debug trace).
    Future<void> ensureInstallTimestamp() const;

    // Once per installation: when usage statistics are allowed, writes a "nextAction" success
    // record with the time since installation; then marks the first action handled either way,
    // so that a later consent does not produce a first-action record. Fails only when the
    // preferences fail.
    Future<void> recordIfFirst(std::string actionType, std::vector<std::string> documentIds, std::string summary,
                               std::string userId) const;

private:
    Scheduler& scheduler_;
    PreferencesStore& preferences_;
    const TelemetryGate& gate_;
    OutcomeEventWriter writer_;
    const WallClock& clock_;
    const LocalTimeZone& zone_;
    DebugTraceSink trace_;
};

}  // namespace quorvel
