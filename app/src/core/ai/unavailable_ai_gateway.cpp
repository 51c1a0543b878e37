#include "core/ai/unavailable_ai_gateway.h"

#include "core/ai/ai_gateway_failure.h"

namespace quorvel::ai {
namespace {

AiGatewayFailure unavailable() { return AiGatewayFailure(std::string(AiGatewayFailure::kUnavailable), UnavailableAiGateway::kMessage); }

}  // namespace

Future<AiGenerateResponse> UnavailableAiGateway::generateContent(AiGenerateRequest, Scheduler::Duration) {
    return makeFailedFuture<AiGenerateResponse>(scheduler_, unavailable());
}

Future<std::vector<AiEmbedding>> UnavailableAiGateway::embedTexts(std::vector<std::string>, Scheduler::Duration) {
    return makeFailedFuture<std::vector<AiEmbedding>>(scheduler_, unavailable());
}

}  // namespace quorvel::ai
