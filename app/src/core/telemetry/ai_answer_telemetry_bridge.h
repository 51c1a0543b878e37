#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/telemetry/outcome_event_writer.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel {

enum class AnswerGroundingStatus { grounded, ungrounded, unsupported };

std::string_view answerGroundingStatusName(AnswerGroundingStatus status);

// What the outcome record needs of an AI answer in a document's chat.
struct GroundedAnswerFacts {
    AnswerGroundingStatus status = AnswerGroundingStatus::unsupported;
    std::int64_t citationCount = 0;
};

// One outcome record per AI answer in a document's chat: "groundedAnswer", a success when the
// answer was grounded in the document, skipped otherwise. Written only while usage statistics
// are allowed, like every other usage record.
class AiAnswerTelemetryBridge {
public:
    // `gate` is borrowed and must outlive the calls.
    AiAnswerTelemetryBridge(Scheduler& scheduler, const TelemetryGate& gate, OutcomeEventWriter writer)
        : scheduler_(scheduler), gate_(gate), writer_(std::move(writer)) {}

    // Never fails.
    Future<void> record(const GroundedAnswerFacts& answer, std::vector<std::string> documentIds,
                        std::string userId) const;

private:
    Scheduler& scheduler_;
    const TelemetryGate& gate_;
    OutcomeEventWriter writer_;
};

}  // namespace quorvel
