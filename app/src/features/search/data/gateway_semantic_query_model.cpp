#include "features/search/data/gateway_semantic_query_model.h"

#include <exception>
#include <utility>

#include "shared/errors/error_text.h"

namespace quorvel::search {

Future<std::string> GatewaySemanticQueryModel::generate(const std::string& prompt, int) {
    return model_.generateContent({ai::AiContent::userText(prompt)}, kTimeout)
        .then([](const ai::AiGenerateResponse& response) { return response.text; });
}

ai::AiGenerationConfig GatewaySemanticQueryModel::generationSettings() {
    return ai::AiGenerationConfig{SemanticQueryCloudModelSettings::kMaxOutputTokens,
                                  SemanticQueryCloudModelSettings::kTemperature};
}

std::vector<ai::AiSafetySetting> GatewaySemanticQueryModel::safetySettings() {
    std::vector<ai::AiSafetySetting> settings;
    for (const ai::AiHarmCategory category : {ai::AiHarmCategory::harassment, ai::AiHarmCategory::hateSpeech,
                                              ai::AiHarmCategory::sexuallyExplicit,
                                              ai::AiHarmCategory::dangerousContent}) {
        settings.push_back({category, ai::AiHarmBlockThreshold::mediumAndAbove, ai::AiHarmBlockMethod::severity});
    }
    return settings;
}

std::shared_ptr<SemanticQueryModel> GatewaySemanticQueryModel::create(ai::StudioAiGateway& gateway,
                                                                      SearchDebugLog debugLog) {
    try {
        return std::make_shared<GatewaySemanticQueryModel>(ai::QuorvelAiModel(
            gateway, SemanticQueryCloudModelSettings::kModelName, generationSettings(), safetySettings()));
    } catch (const std::exception& error) {
        (debugLog ? debugLog : defaultSearchDebugLog())("[SemanticSearch] Gemini init failed: " + errorTextOf(error));
        return nullptr;
    }
}

}  // namespace quorvel::search
