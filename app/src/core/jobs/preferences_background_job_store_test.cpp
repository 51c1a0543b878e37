#include "core/jobs/preferences_background_job_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/jobs/background_job_json.h"
#include "core/jobs/stored_job_list.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/preferences/preferences_errors.h"

namespace quorvel::jobs {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

const std::string kKey(kBackgroundJobsPreferenceKey);

std::string record(const std::string& id, const std::string& status = "queued") {
    return R"({"id":")" + id + R"(","type":"upload","status":")" + status +
           R"(","createdAt":"2024-05-01T09:30:00.000","updatedAt":"2024-05-01T09:30:00.000"})";
}

class PreferencesJobStoreTest : public ::testing::Test {
protected:
    template <class T>
    T settle(const Future<T>& future) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        if constexpr (!std::is_void_v<T>) {
            return future.value();
        } else {
            future.value();
        }
    }

    std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        for (const auto& job : settle(store.readJobs())) {
            ids.push_back(job.id);
        }
        return ids;
    }

    bool hasKey() { return preferences.backing().values().contains(kKey); }

    ManualScheduler scheduler;
    FakePreferencesStore preferences{scheduler};
    FakeWallClock wallClock{WallClock::TimePoint(1s)};
    AppLogBuffer ring{wallClock};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    PreferencesBackgroundJobStore store{preferences, kKey, logger};
};

TEST_F(PreferencesJobStoreTest, WritesTheListAsOneJsonTextAndAnEmptyListRemovesTheKey) {
    const BackgroundJob a = backgroundJobFromJson(nlohmann::ordered_json::parse(record("a")));
    const BackgroundJob b = backgroundJobFromJson(nlohmann::ordered_json::parse(record("b", "running")));
    settle(store.writeJobs({a, b}));
    ASSERT_TRUE(hasKey());
    const auto& text = std::get<std::string>(preferences.backing().values().at(kKey));
    EXPECT_EQ(text, encodeStoredJobs({a, b}));
    EXPECT_THAT(storedIds(), ElementsAre("a", "b"));

    settle(store.writeJobs({}));
    EXPECT_FALSE(hasKey());
    EXPECT_THAT(storedIds(), IsEmpty());
}

TEST_F(PreferencesJobStoreTest, UnusableStoredValuesReadAsNoJobsAndAreRemoved) {
    const std::pair<const char*, PreferenceValue> rows[] = {
        {"not JSON", PreferenceValue(std::string("[{"))},
        {"not an array", PreferenceValue(std::string(R"({"id":"a"})"))},
        {"a number", PreferenceValue(std::int64_t{3})},
        {"deep nesting", PreferenceValue(std::string(100'000, '['))},
    };
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        settle(preferences.backing().set(kKey, value));
        EXPECT_THAT(storedIds(), IsEmpty());
        EXPECT_FALSE(hasKey());
    }
    EXPECT_THAT(ring.recent(), IsEmpty());
}

TEST_F(PreferencesJobStoreTest, MissingOrEmptyTextIsNoJobs) {
    EXPECT_THAT(storedIds(), IsEmpty());
    settle(preferences.backing().setString(kKey, ""));
    EXPECT_THAT(storedIds(), IsEmpty());
    EXPECT_TRUE(hasKey());
}

TEST_F(PreferencesJobStoreTest, BadRecordsAreLeftOutAndTheOthersKept) {
    // One unknown status among three used to drop the whole list; the two good jobs survive.
    std::string deepPayload = R"({"id":"deep","type":"ocr","status":"queued","createdAt":"2024-05-01",)"
                              R"("updatedAt":"2024-05-01","payload":{"a":)";
    deepPayload += std::string(kMaxStoredRecordNesting, '[') + std::string(kMaxStoredRecordNesting, ']') + "}}";
    settle(preferences.backing().setString(
        kKey, "[" + record("a") + "," + record("b", "paused") + ",7," + deepPayload + "," + record("c") + "]"));

    EXPECT_THAT(storedIds(), ElementsAre("a", "c"));
    EXPECT_TRUE(hasKey());
    ASSERT_EQ(ring.recent().size(), 1u);
    EXPECT_THAT(ring.recent()[0], HasSubstr("W [BackgroundJobs] 3 stored job(s) could not be read and were left out"));
    EXPECT_THAT(ring.recent()[0], HasSubstr("record 1: No BackgroundJobStatus is named \"paused\"."));

    const StoredJobList decoded = decodeStoredJobs("[" + record("a") + ",7," + deepPayload + "]");
    EXPECT_THAT(decoded.problems, ElementsAre("record 1: not a JSON object",
                                              "record 2: nests deeper than 64 levels"));

    const std::size_t depth = 200'000;
    const StoredJobList deep = decodeStoredJobs(std::string(depth, '[') + std::string(depth, ']'));
    EXPECT_FALSE(deep.unreadable);
    EXPECT_THAT(deep.problems, ElementsAre("record 0: not a JSON object"));
}

TEST_F(PreferencesJobStoreTest, StoreFailuresReachTheCaller) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    const auto read = store.readJobs();
    scheduler.runUntilIdle();
    EXPECT_TRUE(read.hasFailed());

    preferences.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    const auto write = store.writeJobs({backgroundJobFromJson(nlohmann::ordered_json::parse(record("a")))});
    scheduler.runUntilIdle();
    EXPECT_THROW(write.value(), PreferencesStoreError);
}

}  // namespace
}  // namespace quorvel::jobs
