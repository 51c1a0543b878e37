#pragma once

// The records of "outcome_events": one per outcome the assistants achieved for a user, read
// back for the user's recent outcomes and the success metrics.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/telemetry/outcome_event_store.h"

namespace quorvel {

inline constexpr std::string_view kOutcomeEventsCollection = "outcome_events";

enum class OutcomeEventSource { agent, workflow, memory, pack, ledgerine, nextAction };
enum class OutcomeEventStatus { success, failed, skipped, queued };

std::string_view outcomeEventSourceName(OutcomeEventSource source);
std::string_view outcomeEventStatusName(OutcomeEventStatus status);

struct OutcomeEvent {
    std::string userId;
    OutcomeEventSource source = OutcomeEventSource::agent;
    // What was done, in the producer's words: a skill id, a next-action type, "groundedAnswer".
    std::string actionType;
    OutcomeEventStatus status = OutcomeEventStatus::success;
    // One readable sentence.
    std::string summary;
    // Producer-specific details: an object of JSON values; written only when it has entries.
    nlohmann::json metadata = nlohmann::json::object();
    std::vector<std::string> documentIds;
    std::optional<std::string> skillId;
};

// Adds outcome records, best effort: nothing is retried or queued, and no failure reaches the
// caller.
class OutcomeEventWriter {
public:
    // The database when it is up; null when the cloud backend is not available.
    using StoreSource = std::function<OutcomeEventStore*()>;

    OutcomeEventWriter(Scheduler& scheduler, StoreSource store) : scheduler_(scheduler), store_(std::move(store)) {}

    // The new record's id; none when nothing was stored (no user id, no backend, a refusal).
    Future<std::optional<std::string>> write(OutcomeEvent event) const;

private:
    Scheduler& scheduler_;
    StoreSource store_;
};

}  // namespace quorvel
