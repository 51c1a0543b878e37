#pragma once

#include "core/ai/studio_ai_gateway.h"

namespace quorvel::ai {

// The gateway of a build or session without AI: every call fails "unavailable".
class UnavailableAiGateway final : public StudioAiGateway {
public:
    static constexpr const char* kMessage = "The AI gateway is not available";

    // The scheduler is borrowed and must outlive the gateway and its futures.
    explicit UnavailableAiGateway(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<AiGenerateResponse> generateContent(AiGenerateRequest request, Scheduler::Duration timeout) override;
    Future<std::vector<AiEmbedding>> embedTexts(std::vector<std::string> texts, Scheduler::Duration timeout) override;

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel::ai
