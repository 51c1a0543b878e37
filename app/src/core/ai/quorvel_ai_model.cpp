#include "core/ai/quorvel_ai_model.h"

#include <stdexcept>
#include <utility>

namespace quorvel::ai {

QuorvelAiModel::QuorvelAiModel(StudioAiGateway& gateway, std::string modelId, AiGenerationConfig generation,
                               std::vector<AiSafetySetting> safetySettings)
    : gateway_(gateway),
      modelId_(std::move(modelId)),
      generation_(generation),
      safetySettings_(std::move(safetySettings)) {
    if (modelId_.empty()) {
        throw std::invalid_argument("a model needs a model id");
    }
}

Future<AiGenerateResponse> QuorvelAiModel::generateContent(std::vector<AiContent> contents,
                                                           Scheduler::Duration timeout) const {
    return gateway_.generateContent(AiGenerateRequest{modelId_, std::move(contents), generation_, safetySettings_},
                                    timeout);
}

}  // namespace quorvel::ai
