#include "features/search/data/gateway_semantic_query_model.h"

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ai/scripted_ai_gateway.h"
#include "core/ai/unavailable_ai_gateway.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "core/telemetry/local_date_time.h"
#include "features/search/data/semantic_query_parser.h"

namespace quorvel::search {
namespace {

using namespace std::chrono_literals;

// The search model over a gateway, driven through the query parser as the search uses it.
class GatewaySemanticQueryModelTest : public ::testing::Test {
protected:
    ParsedQuery parseWith(ai::StudioAiGateway& gateway, const std::string& query) {
        SemanticQueryParserOptions options;
        options.cloudModel = GatewaySemanticQueryModel::create(gateway);
        options.aiMode = [] { return QueryAiMode::on; };
        options.debugLog = [this](std::string_view line) { log.emplace_back(line); };
        const SemanticQueryParser parser(scheduler, clock, zone, std::move(options));
        const Future<ParsedQuery> parsed = parser.parse(query);
        scheduler.runUntilIdle();
        return parsed.value();
    }

    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'800'000'000))};
    FixedOffsetTimeZone zone{0s};
    std::vector<std::string> log;
};

TEST_F(GatewaySemanticQueryModelTest, SendsOneTextContentWithTheSearchModelSettings) {
    ai::ScriptedAiGateway gateway(scheduler, ai::AiGatewayScript(std::vector<ai::AiGatewayScriptRule>{{"Query: \"quarterly report\"", "answer"}}));
    const auto model = GatewaySemanticQueryModel::create(gateway);
    ASSERT_NE(model, nullptr);
    const Future<std::string> answer = model->generate("Query: \"quarterly report\"\n", 512);
    scheduler.runUntilIdle();
    EXPECT_EQ(answer.value(), "answer");

    ASSERT_EQ(gateway.requests().size(), 1U);
    const ai::AiGenerateRequest& request = gateway.requests()[0];
    EXPECT_EQ(request.modelId, "gemini-3.6-flash");
    EXPECT_EQ(request.contents, (std::vector<ai::AiContent>{ai::AiContent::userText("Query: \"quarterly report\"\n")}));
    EXPECT_EQ(request.generation, (ai::AiGenerationConfig{512, 0.2}));
    using ai::AiHarmCategory;
    std::vector<AiHarmCategory> categories;
    for (const ai::AiSafetySetting& setting : request.safetySettings) {
        categories.push_back(setting.category);
        EXPECT_EQ(setting.threshold, ai::AiHarmBlockThreshold::mediumAndAbove);
        EXPECT_EQ(setting.method, ai::AiHarmBlockMethod::severity);
    }
    EXPECT_THAT(categories, ::testing::ElementsAre(AiHarmCategory::harassment, AiHarmCategory::hateSpeech,
                                                   AiHarmCategory::sexuallyExplicit, AiHarmCategory::dangerousContent));
}

TEST_F(GatewaySemanticQueryModelTest, AScriptedAnswerEnrichesAQueryWithoutFilters) {
    ai::ScriptedAiGateway gateway(
        scheduler, ai::AiGatewayScript(std::vector<ai::AiGatewayScriptRule>{{"Query: \"q3 spending\"",
                                         "```json\n{\"docType\": \"invoice\", \"keywords\": [\"Q3\", \"Travel\"]}\n```\n"}}));
    const ParsedQuery result = parseWith(gateway, "q3 spending");
    EXPECT_TRUE(result.aiEnriched());
    EXPECT_EQ(result.docType(), documents::DocumentType::invoice);
    EXPECT_EQ(result.keywords(), (std::vector<std::string>{"q3", "spending", "travel"}));
    EXPECT_EQ(result.filterLabels(), (std::vector<std::string>{"INVOICE"}));
    EXPECT_DOUBLE_EQ(result.confidence(), 0.75);
    EXPECT_TRUE(log.empty());
}

TEST_F(GatewaySemanticQueryModelTest, GatewayFailuresAndUnscriptedPromptsLeaveTheLocalReading) {
    ai::UnavailableAiGateway unavailable(scheduler);
    const ParsedQuery local = SemanticQueryParser(scheduler, clock, zone).parseLocally("q3 spending");
    EXPECT_EQ(parseWith(unavailable, "q3 spending"), local);
    ASSERT_EQ(log.size(), 1U);
    EXPECT_THAT(log[0], ::testing::StartsWith("[SemanticParser] Cloud model call failed: "));
    EXPECT_THAT(log[0], ::testing::HasSubstr("unavailable"));

    ai::ScriptedAiGateway silent(scheduler);
    EXPECT_EQ(parseWith(silent, "q3 spending"), local);
    EXPECT_EQ(silent.requests().size(), 1U);
}

}  // namespace
}  // namespace quorvel::search
