#include "core/telemetry/ai_answer_telemetry_bridge.h"

#include <optional>
#include <utility>

namespace quorvel {

std::string_view answerGroundingStatusName(AnswerGroundingStatus status) {
    switch (status) {
    case AnswerGroundingStatus::grounded: return "grounded";
    case AnswerGroundingStatus::ungrounded: return "ungrounded";
    case AnswerGroundingStatus::unsupported: return "unsupported";
    }
    return "unsupported";
}

Future<void> AiAnswerTelemetryBridge::record(const GroundedAnswerFacts& answer, std::vector<std::string> documentIds,
                                             std::string userId) const {
    // The record says how the user's chat went, so it waits for the same consent as usage events.
    if (gate_.effectiveLevel() != TelemetryLevel::usage) {
        return makeReadyFuture(scheduler_);
    }
    const bool grounded = answer.status == AnswerGroundingStatus::grounded;
    OutcomeEvent event;
    event.userId = std::move(userId);
    event.source = OutcomeEventSource::agent;
    event.actionType = "groundedAnswer";
    event.status = grounded ? OutcomeEventStatus::success : OutcomeEventStatus::skipped;
    event.summary = grounded ? "Grounded answer with " + std::to_string(answer.citationCount) + " citations"
                             : std::string("Ungrounded AI answer");
    event.metadata = {
        {"grounded", grounded},
        {"citationCount", answer.citationCount},
        {"status", answerGroundingStatusName(answer.status)},
    };
    event.documentIds = std::move(documentIds);
    return writer_.write(std::move(event)).then([](const std::optional<std::string>&) {});
}

}  // namespace quorvel
