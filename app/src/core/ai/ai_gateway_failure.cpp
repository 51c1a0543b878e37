#include "core/ai/ai_gateway_failure.h"

#include <utility>

namespace quorvel::ai {

AiGatewayFailure::AiGatewayFailure(std::string code, std::string message)
    : std::runtime_error("[ai-gateway/" + code + "] " + message), code_(std::move(code)), message_(std::move(message)) {}

}  // namespace quorvel::ai
