#pragma once

#include <string>
#include <vector>

#include "core/ai/ai_gateway_types.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::ai {

// The port through which every AI call of the app reaches the AI gateway. Each call is bounded
// by the time-out its caller gives; every failure is an AiGatewayFailure (a call not answered
// in time fails "deadline-exceeded").
class StudioAiGateway {
public:
    virtual ~StudioAiGateway() = default;

    // The model's answer to the request's contents.
    virtual Future<AiGenerateResponse> generateContent(AiGenerateRequest request, Scheduler::Duration timeout) = 0;

    // One embedding per text, in order; all of one length.
    virtual Future<std::vector<AiEmbedding>> embedTexts(std::vector<std::string> texts,
                                                        Scheduler::Duration timeout) = 0;
};

}  // namespace quorvel::ai
