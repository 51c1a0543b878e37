#include "core/ai/quorvel_ai_model.h"

#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/ai/ai_gateway_failure.h"
#include "core/ai/scripted_ai_gateway.h"
#include "core/ai/unavailable_ai_gateway.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::ai {
namespace {

using namespace std::chrono_literals;

TEST(QuorvelAiModelTest, ForwardsItsSettingsWithEveryCall) {
    ManualScheduler scheduler;
    ScriptedAiGateway gateway(scheduler, AiGatewayScript(std::vector<AiGatewayScriptRule>{{"hello", "hi there"}}));
    const std::vector<AiSafetySetting> safety{{AiHarmCategory::hateSpeech, AiHarmBlockThreshold::onlyHigh,
                                               AiHarmBlockMethod::probability}};
    const QuorvelAiModel model(gateway, "model-x", AiGenerationConfig{128, 0.5}, safety);
    const Future<AiGenerateResponse> answer = model.generateContent({AiContent::userText("hello")}, 3s);
    scheduler.runUntilIdle();
    EXPECT_EQ(answer.value(), (AiGenerateResponse{"hi there", "model-x"}));
    ASSERT_EQ(gateway.requests().size(), 1U);
    EXPECT_EQ(gateway.requests()[0],
              (AiGenerateRequest{"model-x", {AiContent::userText("hello")}, AiGenerationConfig{128, 0.5}, safety}));
}

TEST(QuorvelAiModelTest, RaisesTheGatewaysFailureAndNeedsAModelId) {
    ManualScheduler scheduler;
    UnavailableAiGateway gateway(scheduler);
    const QuorvelAiModel model(gateway, "model-x");
    const Future<AiGenerateResponse> answer = model.generateContent({AiContent::userText("hello")});
    scheduler.runUntilIdle();
    EXPECT_THROW(answer.value(), AiGatewayFailure);
    EXPECT_THROW(QuorvelAiModel(gateway, ""), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel::ai
