#include "core/telemetry/outcome_event_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/async/manual_scheduler.h"
#include "core/telemetry/in_memory_outcome_event_store.h"

namespace quorvel {
namespace {

class OutcomeEventWriterTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    InMemoryOutcomeEventStore store{scheduler};
    bool backendUp = true;
    OutcomeEventWriter writer{scheduler, [this]() -> OutcomeEventStore* { return backendUp ? &store : nullptr; }};

    static OutcomeEvent skillRun() {
        OutcomeEvent event;
        event.userId = "u1";
        event.source = OutcomeEventSource::workflow;
        event.actionType = "contract_review";
        event.status = OutcomeEventStatus::queued;
        event.summary = "Contract reviewed";
        return event;
    }

    std::optional<std::string> written(OutcomeEvent event) {
        Future<std::optional<std::string>> id = writer.write(std::move(event));
        scheduler.runUntilIdle();
        return id.value();
    }
};

TEST_F(OutcomeEventWriterTest, WritesTheRecordWithAServerTimestamp) {
    OutcomeEvent event = skillRun();
    event.skillId = "contract_review";
    event.documentIds = {"d1", "d2"};
    event.metadata = {{"citationCount", 3}};

    EXPECT_EQ(written(event), "record-1");

    ASSERT_EQ(store.records().size(), 1U);
    const auto& stored = store.records().front();
    EXPECT_EQ(stored.collectionPath, "outcome_events");
    EXPECT_EQ(stored.record.fields, nlohmann::json::parse(R"({
        "userId": "u1", "source": "workflow", "actionType": "contract_review", "status": "queued",
        "summary": "Contract reviewed", "documentIds": ["d1", "d2"], "skillId": "contract_review",
        "metadata": {"citationCount": 3}})"));
    EXPECT_EQ(stored.record.serverTimestampFields, std::vector<std::string>{"createdAt"});
}

TEST_F(OutcomeEventWriterTest, EmptyMetadataIsLeftOutButAnEmptyDocumentListIsWritten) {
    EXPECT_EQ(written(skillRun()), "record-1");

    const nlohmann::json& fields = store.records().front().record.fields;
    EXPECT_FALSE(fields.contains("metadata"));
    EXPECT_FALSE(fields.contains("skillId"));
    EXPECT_EQ(fields.at("documentIds"), nlohmann::json::array());
}

TEST_F(OutcomeEventWriterTest, NothingIsStoredWithoutAUserABackendOrPermission) {
    OutcomeEvent anonymous = skillRun();
    anonymous.userId.clear();
    EXPECT_EQ(written(anonymous), std::nullopt);

    backendUp = false;
    EXPECT_EQ(written(skillRun()), std::nullopt);

    backendUp = true;
    store.setRefusing(true);
    EXPECT_EQ(written(skillRun()), std::nullopt);

    EXPECT_TRUE(store.records().empty());
}

}  // namespace
}  // namespace quorvel
