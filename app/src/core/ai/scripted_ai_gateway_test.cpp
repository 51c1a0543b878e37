#include "core/ai/scripted_ai_gateway.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/ai/ai_gateway_failure.h"
#include "core/ai/hashed_text_embedding.h"
#include "core/ai/unavailable_ai_gateway.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::ai {
namespace {

using namespace std::chrono_literals;

template <class T>
T settle(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    return future.value();
}

// The failure code of a settled future, or "" when it succeeded.
template <class T>
std::string failureCode(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    try {
        future.value();
    } catch (const AiGatewayFailure& failure) {
        return failure.code();
    }
    return "";
}

TEST(ScriptedAiGatewayTest, AnswersFromTheScriptOverAllTextParts) {
    ManualScheduler scheduler;
    ScriptedAiGateway gateway(scheduler, AiGatewayScript(std::vector<AiGatewayScriptRule>{{"second part", "matched"}}));
    AiGenerateRequest request{"model-a", {AiContent::userText("first"), AiContent{"user", {{"x"}, {"second part"}}}}};
    const AiGenerateResponse answer = settle(scheduler, gateway.generateContent(request, 10s));
    EXPECT_EQ(answer, (AiGenerateResponse{"matched", "model-a"}));
    EXPECT_EQ(settle(scheduler, gateway.generateContent({"model-a", {AiContent::userText("other")}}, 10s)).text, "");
    ASSERT_EQ(gateway.requests().size(), 2U);
    EXPECT_EQ(gateway.requests()[0], request);
    EXPECT_EQ(failureCode(scheduler, gateway.generateContent({"", {AiContent::userText("x")}}, 10s)),
              "invalid-argument");
}

TEST(ScriptedAiGatewayTest, EmbedsEachTextLocally) {
    ManualScheduler scheduler;
    ScriptedAiGateway gateway(scheduler);
    const auto vectors = settle(scheduler, gateway.embedTexts({"alpha beta", "", "alpha beta"}, 10s));
    ASSERT_EQ(vectors.size(), 3U);
    EXPECT_EQ(vectors[0], HashedTextEmbedding::embed("alpha beta"));
    EXPECT_EQ(vectors[0], vectors[2]);
    EXPECT_EQ(vectors[1].size(), HashedTextEmbedding::kDimension);
    EXPECT_TRUE(settle(scheduler, gateway.embedTexts({}, 10s)).empty());
}

TEST(ScriptedAiGatewayTest, AnEmptyScriptPathGivesTheEmptyScript) {
    ManualScheduler scheduler;
    EXPECT_TRUE(ScriptedAiGateway::fromScriptFile(scheduler, "").script().rules().empty());
    EXPECT_THROW(ScriptedAiGateway::fromScriptFile(scheduler, "/nonexistent/ai-script.json"), AiGatewayScriptError);
}

TEST(UnavailableAiGatewayTest, FailsEveryCallUnavailable) {
    ManualScheduler scheduler;
    UnavailableAiGateway gateway(scheduler);
    EXPECT_EQ(failureCode(scheduler, gateway.generateContent({"m", {AiContent::userText("x")}}, 1s)), "unavailable");
    EXPECT_EQ(failureCode(scheduler, gateway.embedTexts({"x"}, 1s)), "unavailable");
}

TEST(AiDeadlineTest, ASlowCallFailsDeadlineExceededOthersPassUnchanged) {
    ManualScheduler scheduler;
    Promise<int> slow(scheduler);
    const Future<int> bounded = withAiDeadline(slow.future(), 5s);
    scheduler.advance(4s);
    EXPECT_FALSE(bounded.isReady());
    scheduler.advance(1s);
    EXPECT_EQ(failureCode(scheduler, bounded), "deadline-exceeded");

    Promise<int> refused(scheduler);
    const Future<int> passed = withAiDeadline(refused.future(), 5s);
    refused.setException(AiGatewayFailure("permission-denied", "not allowed"));
    EXPECT_EQ(failureCode(scheduler, passed), "permission-denied");
    EXPECT_EQ(settle(scheduler, withAiDeadline(makeReadyFuture(scheduler, 7), 5s)), 7);
}

}  // namespace
}  // namespace quorvel::ai
