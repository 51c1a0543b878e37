#include "features/documents/data/access_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/preferences/fake_preferences_store.h"
#include "features/documents/data/access_event_outbox.h"
#include "features/documents/data/access_event_sink.h"

namespace quorvel::documents {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudValue;

// 2027-01-15T08:00:00.123456Z
const DocumentDateTime kTime{std::chrono::microseconds(1'800'000'000'123'456LL)};

PendingAccessEvent sampleEvent() {
    return PendingAccessEvent{"e1",  "u1", "d1", "share", "succeeded", kTime, "org1",
                              CloudMap{{"to", "a@b.c"}}, 2};
}

TEST(PendingAccessEventTest, OutboxFormKeepsKeyOrderAndFloorsTheTime) {
    EXPECT_EQ(sampleEvent().toJson().dump(),
              R"({"id":"e1","actorId":"u1","documentId":"d1","action":"share","outcome":"succeeded",)"
              R"("clientTimestampMs":1800000000123,"orgId":"org1","details":{"to":"a@b.c"},"attempts":2})");
    PendingAccessEvent bare = sampleEvent();
    bare.orgId.reset();
    bare.details.reset();
    bare.time = DocumentDateTime(std::chrono::microseconds(-1500));  // floor, not truncation
    EXPECT_EQ(bare.toJson().dump(),
              R"({"id":"e1","actorId":"u1","documentId":"d1","action":"share","outcome":"succeeded",)"
              R"("clientTimestampMs":-2,"attempts":2})");
}

TEST(PendingAccessEventTest, ReadsBackWhatItWritesToTheMillisecond) {
    PendingAccessEvent event = sampleEvent();
    const PendingAccessEvent back = PendingAccessEvent::fromJson(nlohmann::json::parse(event.toJson().dump()));
    event.time = DocumentDateTime(std::chrono::milliseconds(1'800'000'000'123LL));
    EXPECT_EQ(back, event);
    EXPECT_EQ(back.retried().attempts, 3);
    EXPECT_EQ(back.retried().id, "e1");
}

TEST(PendingAccessEventTest, ReadingRules) {
    const std::string base = R"("id":"e","actorId":"u","documentId":"d","action":"view","outcome":"succeeded")";
    struct Row {
        const char* name;
        std::string json;
        bool reads;
    };
    const std::vector<Row> rows{
        {"minimal", "{" + base + R"(,"clientTimestampMs":5})", true},
        {"time missing", "{" + base + "}", false},
        {"time as text", "{" + base + R"(,"clientTimestampMs":"5"})", false},
        {"time as real", "{" + base + R"(,"clientTimestampMs":5.5})", false},
        {"id as number", R"({"id":1,"actorId":"u","documentId":"d","action":"view","outcome":"succeeded","clientTimestampMs":5})", false},
        {"details not an object is ignored", "{" + base + R"(,"clientTimestampMs":5,"details":[1]})", true},
        {"org as number", "{" + base + R"(,"clientTimestampMs":5,"orgId":3})", false},
        {"time beyond what the database stores", "{" + base + R"(,"clientTimestampMs":9223372036854775807})", false},
        {"negative attempts", "{" + base + R"(,"clientTimestampMs":5,"attempts":-1})", false},
    };
    for (const Row& row : rows) {
        bool read = true;
        try {
            (void)PendingAccessEvent::fromJson(nlohmann::json::parse(row.json));
        } catch (const AccessEventFormatError&) {
            read = false;
        }
        EXPECT_EQ(read, row.reads) << row.name;
    }
    const auto minimal = PendingAccessEvent::fromJson(nlohmann::json::parse("{" + base + R"(,"clientTimestampMs":5})"));
    EXPECT_EQ(minimal.attempts, 0);
    EXPECT_FALSE(minimal.details.has_value());
}

TEST(PendingAccessEventTest, DetailsBecomeJsonSafe) {
    const CloudMap details{
        {"when", cloud::CloudTimestamp::fromTimePoint(kTime)},
        {"list", CloudArray{1, 2.5, true, nullptr, "x"}},
        {"nested", CloudMap{{"ref", cloud::DocumentReference("documents/d1")}}},
        {"bytes", cloud::CloudBytes{'h', 'i'}},
    };
    EXPECT_EQ(accessEventJsonSafe(details).dump(),
              R"({"bytes":"aGk=","list":[1,2.5,true,null,"x"],"nested":{"ref":"documents/d1"},)"
              R"("when":"2027-01-15T08:00:00.123456Z"})");
}

TEST(SharedPreferencesAccessEventOutboxTest, ParseRules) {
    const std::string good = sampleEvent().toJson().dump();
    struct Row {
        const char* name;
        std::string text;
        std::size_t events;
    };
    const std::vector<Row> rows{
        {"empty text", "", 0},
        {"not json", "[{", 0},
        {"not an array", "{}", 0},
        {"one event", "[" + good + "]", 1},
        {"non-objects skipped", "[1,\"x\"," + good + ",null]", 1},
        {"one bad event spoils all", "[" + good + R"(,{"id":"x"}])", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SharedPreferencesAccessEventOutbox::parse(row.text).size(), row.events) << row.name;
    }
}

TEST(SharedPreferencesAccessEventOutboxTest, EmptyQueueRemovesTheEntryAndAFailedWriteSaysSo) {
    ManualScheduler scheduler;
    FakePreferencesStore store(scheduler);
    SharedPreferencesAccessEventOutbox outbox(store);
    auto saved = outbox.save({sampleEvent()});
    scheduler.runUntilIdle();
    saved.value();
    auto loaded = outbox.load();
    scheduler.runUntilIdle();
    EXPECT_EQ(loaded.value().size(), 1u);

    auto cleared = outbox.save({});
    scheduler.runUntilIdle();
    cleared.value();
    auto present = store.containsKey(SharedPreferencesAccessEventOutbox::kKey);
    scheduler.runUntilIdle();
    EXPECT_FALSE(present.value());

    store.setFailure(std::make_exception_ptr(std::runtime_error("disk full")));
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    auto refused = outbox.save({sampleEvent()});
    scheduler.runUntilIdle();
    try {
        refused.value();
        ADD_FAILURE() << "the save should fail";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The access-event queue could not be saved.");
    }
}

TEST(AccessEventSinkTest, DeviceMapCountsAttemptsOnlyAfterAFailure) {
    PendingAccessEvent event = sampleEvent();
    event.attempts = 0;
    CloudMap data = AccessEventSink::recordData(event, "windows");
    EXPECT_EQ(data.at("deviceMetadata"), CloudValue(CloudMap{{"platform", "windows"}, {"source", "quorvel_app"}}));
    EXPECT_FALSE(data.contains("id"));
    event.attempts = 4;
    data = AccessEventSink::recordData(event, "windows");
    EXPECT_EQ(data.at("deviceMetadata").as<CloudMap>().at("deliveryAttempts"), CloudValue(5));
    EXPECT_EQ(data.at("clientTimestamp"), CloudValue(cloud::CloudTimestamp{1'800'000'000'123'456LL}));
}

}  // namespace
}  // namespace quorvel::documents
