#include "core/ai/scripted_ai_gateway.h"

#include <utility>

#include "core/ai/ai_gateway_failure.h"
#include "core/ai/hashed_text_embedding.h"

namespace quorvel::ai {

ScriptedAiGateway::ScriptedAiGateway(Scheduler& scheduler, AiGatewayScript script)
    : scheduler_(scheduler), script_(std::move(script)) {}

ScriptedAiGateway ScriptedAiGateway::fromScriptFile(Scheduler& scheduler, const std::filesystem::path& path) {
    if (path.empty()) {
        return ScriptedAiGateway(scheduler);
    }
    return ScriptedAiGateway(scheduler, AiGatewayScript::load(path));
}

Future<AiGenerateResponse> ScriptedAiGateway::generateContent(AiGenerateRequest request, Scheduler::Duration) {
    if (request.modelId.empty()) {
        return makeFailedFuture<AiGenerateResponse>(
            scheduler_, AiGatewayFailure(std::string(AiGatewayFailure::kInvalidArgument), "No model was named"));
    }
    AiGenerateResponse response{script_.answerFor(request.promptText()), request.modelId};
    requests_.push_back(std::move(request));
    return makeReadyFuture(scheduler_, std::move(response));
}

Future<std::vector<AiEmbedding>> ScriptedAiGateway::embedTexts(std::vector<std::string> texts, Scheduler::Duration) {
    std::vector<AiEmbedding> embeddings;
    embeddings.reserve(texts.size());
    for (const std::string& text : texts) {
        embeddings.push_back(HashedTextEmbedding::embed(text));
    }
    return makeReadyFuture(scheduler_, std::move(embeddings));
}

}  // namespace quorvel::ai
