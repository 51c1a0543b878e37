#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel {

// Why the application is ending.
enum class ShutdownReason { quit, windowClosed, logout, sessionEnd };

// The clean-up phases, in running order.
enum class ShutdownPhase {
    cancelTasks,
    persistState,
    flushWrites,
    saveUserState,
    closeStorage,
    stopWatchers,
    stopWorkers,
    releaseDevices,
    cleanupTemp,
};

inline constexpr ShutdownPhase kShutdownPhases[] = {
    ShutdownPhase::cancelTasks,  ShutdownPhase::persistState, ShutdownPhase::flushWrites,
    ShutdownPhase::saveUserState, ShutdownPhase::closeStorage, ShutdownPhase::stopWatchers,
    ShutdownPhase::stopWorkers,  ShutdownPhase::releaseDevices, ShutdownPhase::cleanupTemp,
};

enum class ParticipantOutcome { completed, timedOut, failed, skipped };

// What the coordinator is doing, as the stage listener hears it.
enum class ShutdownStage { prompting, cancelled, running, finished };

// The answer to an exit request.
enum class ExitResponse { exit, cancel };

// The value names as they appear in logs and on the lifecycle channel.
std::string_view shutdownReasonName(ShutdownReason reason);
std::string_view shutdownPhaseName(ShutdownPhase phase);
std::string_view participantOutcomeName(ParticipantOutcome outcome);
std::string_view shutdownStageName(ShutdownStage stage);
std::string_view exitResponseName(ExitResponse response);

// The reason whose name equals the text; quit for anything else, also for no text.
ShutdownReason parseShutdownReason(std::optional<std::string_view> text);

// A named clean-up action that runs in one phase of the shutdown. `run` may throw or fail its
// future; either counts as a failure of this participant only.
struct ShutdownParticipant {
    std::string name;
    ShutdownPhase phase = ShutdownPhase::cancelTasks;
    // Nothing: the coordinator's default limit.
    std::optional<Scheduler::Duration> timeout;
    std::function<Future<void>(ShutdownReason)> run;
};

// The result of the one shutdown run of the process.
struct ShutdownReport {
    ShutdownReason reason = ShutdownReason::quit;
    // Outcome key ("voice", "voice#2") and outcome, in the order the phases recorded them.
    std::vector<std::pair<std::string, ParticipantOutcome>> outcomes;
    Scheduler::Duration elapsed{};

    // Nothing when no participant was recorded under the key.
    std::optional<ParticipantOutcome> outcomeOf(std::string_view key) const;
};

}  // namespace quorvel
