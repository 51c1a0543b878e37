#include "core/lifecycle/shutdown_types.h"

namespace quorvel {

std::string_view shutdownReasonName(ShutdownReason reason) {
    switch (reason) {
        case ShutdownReason::quit:
            return "quit";
        case ShutdownReason::windowClosed:
            return "windowClosed";
        case ShutdownReason::logout:
            return "logout";
        case ShutdownReason::sessionEnd:
            return "sessionEnd";
    }
    return "quit";
}

std::string_view shutdownPhaseName(ShutdownPhase phase) {
    switch (phase) {
        case ShutdownPhase::cancelTasks:
            return "cancelTasks";
        case ShutdownPhase::persistState:
            return "persistState";
        case ShutdownPhase::flushWrites:
            return "flushWrites";
        case ShutdownPhase::saveUserState:
            return "saveUserState";
        case ShutdownPhase::closeStorage:
            return "closeStorage";
        case ShutdownPhase::stopWatchers:
            return "stopWatchers";
        case ShutdownPhase::stopWorkers:
            return "stopWorkers";
        case ShutdownPhase::releaseDevices:
            return "releaseDevices";
        case ShutdownPhase::cleanupTemp:
            return "cleanupTemp";
    }
    return "cancelTasks";
}

std::string_view participantOutcomeName(ParticipantOutcome outcome) {
    switch (outcome) {
        case ParticipantOutcome::completed:
            return "completed";
        case ParticipantOutcome::timedOut:
            return "timedOut";
        case ParticipantOutcome::failed:
            return "failed";
        case ParticipantOutcome::skipped:
            return "skipped";
    }
    return "failed";
}

std::string_view shutdownStageName(ShutdownStage stage) {
    switch (stage) {
        case ShutdownStage::prompting:
            return "prompting";
        case ShutdownStage::cancelled:
            return "cancelled";
        case ShutdownStage::running:
            return "running";
        case ShutdownStage::finished:
            return "finished";
    }
    return "running";
}

std::string_view exitResponseName(ExitResponse response) {
    return response == ExitResponse::exit ? "exit" : "cancel";
}

ShutdownReason parseShutdownReason(std::optional<std::string_view> text) {
    if (!text) {
        return ShutdownReason::quit;
    }
    for (const auto reason :
         {ShutdownReason::quit, ShutdownReason::windowClosed, ShutdownReason::logout, ShutdownReason::sessionEnd}) {
        if (*text == shutdownReasonName(reason)) {
            return reason;
        }
    }
    return ShutdownReason::quit;
}

std::optional<ParticipantOutcome> ShutdownReport::outcomeOf(std::string_view key) const {
    for (const auto& [name, outcome] : outcomes) {
        if (name == key) {
            return outcome;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel
