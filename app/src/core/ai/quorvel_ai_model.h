#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/ai/ai_gateway_types.h"
#include "core/ai/studio_ai_gateway.h"

namespace quorvel::ai {

// A generative model of the AI gateway, built for one model id with its generation and safety
// settings. Every call is forwarded to the gateway; the gateway's failures (AiGatewayFailure)
// fail the call unchanged.
class QuorvelAiModel {
public:
    // The time-out of a call whose caller names none.
    static constexpr std::chrono::seconds kDefaultTimeout{60};

    // The gateway is borrowed and must outlive the model and its futures. Throws
    // std::invalid_argument for an empty model id.
    QuorvelAiModel(StudioAiGateway& gateway, std::string modelId, AiGenerationConfig generation = {},
                   std::vector<AiSafetySetting> safetySettings = {});

    Future<AiGenerateResponse> generateContent(std::vector<AiContent> contents,
                                               Scheduler::Duration timeout = kDefaultTimeout) const;

    const std::string& modelId() const { return modelId_; }
    const AiGenerationConfig& generation() const { return generation_; }
    const std::vector<AiSafetySetting>& safetySettings() const { return safetySettings_; }

private:
    StudioAiGateway& gateway_;
    std::string modelId_;
    AiGenerationConfig generation_;
    std::vector<AiSafetySetting> safetySettings_;
};

}  // namespace quorvel::ai
