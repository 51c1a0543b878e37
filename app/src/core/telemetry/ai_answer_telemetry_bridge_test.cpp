#include "core/telemetry/ai_answer_telemetry_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/telemetry/in_memory_outcome_event_store.h"
#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

using testing_support::GateHarness;

class AiAnswerTelemetryBridgeTest : public ::testing::Test, protected GateHarness {
protected:
    InMemoryOutcomeEventStore store{scheduler};
    AiAnswerTelemetryBridge bridge{scheduler, gate, OutcomeEventWriter(scheduler, [this] { return &store; })};

    void record(AnswerGroundingStatus status, std::int64_t citations) {
        static_cast<void>(bridge.record({status, citations}, {"d3"}, "u1"));
        settle();
    }
};

TEST_F(AiAnswerTelemetryBridgeTest, EachAnswerIsRecordedAsGroundedOrSkipped) {
    resolve({TelemetryLevel::usage, false});
    struct Row {
        AnswerGroundingStatus status;
        std::int64_t citations;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {AnswerGroundingStatus::grounded, 4, R"({"userId": "u1", "source": "agent", "actionType": "groundedAnswer",
            "status": "success", "summary": "Grounded answer with 4 citations", "documentIds": ["d3"],
            "metadata": {"grounded": true, "citationCount": 4, "status": "grounded"}})"},
        {AnswerGroundingStatus::unsupported, 0, R"({"userId": "u1", "source": "agent", "actionType": "groundedAnswer",
            "status": "skipped", "summary": "Ungrounded AI answer", "documentIds": ["d3"],
            "metadata": {"grounded": false, "citationCount": 0, "status": "unsupported"}})"},
        {AnswerGroundingStatus::ungrounded, 2, R"({"userId": "u1", "source": "agent", "actionType": "groundedAnswer",
            "status": "skipped", "summary": "Ungrounded AI answer", "documentIds": ["d3"],
            "metadata": {"grounded": false, "citationCount": 2, "status": "ungrounded"}})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(answerGroundingStatusName(row.status));
        record(row.status, row.citations);
        ASSERT_FALSE(store.records().empty());
        EXPECT_EQ(store.records().back().record.fields, nlohmann::json::parse(row.expected));
    }
}

TEST_F(AiAnswerTelemetryBridgeTest, NothingIsRecordedWithoutConsentToUsageStatistics) {
    for (const TelemetryPolicyState& policy : {TelemetryPolicyState{TelemetryLevel::crash, false},
                                               TelemetryPolicyState{std::nullopt, true}}) {
        resolve(policy);
        record(AnswerGroundingStatus::grounded, 1);
    }
    EXPECT_TRUE(store.records().empty());
}

}  // namespace
}  // namespace quorvel
