#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/ai/quorvel_ai_model.h"
#include "core/ai/studio_ai_gateway.h"
#include "core/async/scheduler.h"
#include "features/search/data/search_index_service.h"
#include "features/search/data/semantic_query_model.h"

namespace quorvel::search {

// The cloud search model of the query parser, reached through the AI gateway: one text content
// holding the prompt, answered by the gateway's model within the parser's cloud time-out. The
// gateway's failures fail the answer (the parser then keeps its own reading).
class GatewaySemanticQueryModel final : public SemanticQueryModel {
public:
    // The gateway's own deadline; the parser bounds the call the same way.
    static constexpr std::chrono::seconds kTimeout{10};

    explicit GatewaySemanticQueryModel(ai::QuorvelAiModel model) : model_(std::move(model)) {}

    // The model is built with its output limit; the parser's limit is the same, so the
    // argument is not sent again.
    Future<std::string> generate(const std::string& prompt, int maxOutputTokens) override;

    const ai::QuorvelAiModel& model() const { return model_; }

    // The generation and safety settings of the search model: harassment, hate speech,
    // sexually explicit and dangerous content, each blocked from the medium threshold by severity.
    static ai::AiGenerationConfig generationSettings();
    static std::vector<ai::AiSafetySetting> safetySettings();

    // The search model over `gateway` (borrowed; it must outlive the model); none when it cannot
    // be built ("[SemanticSearch] Gemini init failed: <error>" to the debug log).
    static std::shared_ptr<SemanticQueryModel> create(ai::StudioAiGateway& gateway, SearchDebugLog debugLog = {});

private:
    ai::QuorvelAiModel model_;
};

}  // namespace quorvel::search
