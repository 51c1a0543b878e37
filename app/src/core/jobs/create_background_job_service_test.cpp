#include "core/jobs/create_background_job_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/async/manual_scheduler.h"
#include "core/jobs/preferences_background_job_store.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel::jobs {
namespace {

using namespace std::chrono_literals;

const std::string kKey(kBackgroundJobsPreferenceKey);
const std::string kStoredRunningJob =
    R"([{"id":"upload-1","type":"upload","status":"running","createdAt":"2024-05-01T09:30:00.000",)"
    R"("updatedAt":"2024-05-01T09:31:00.000"}])";

class CreateJobServiceTest : public ::testing::Test {
protected:
    CreateJobServiceTest() { (void)preferences.backing().setString(kKey, kStoredRunningJob); }

    JobClock clock() {
        return JobClock::withFixedOffset([] { return JobClock::Instant(std::chrono::seconds(1'714'560'000)); }, 0s);
    }

    ManualScheduler scheduler;
    FakePreferencesStore preferences{scheduler};
};

TEST_F(CreateJobServiceTest, TheStoredServiceComesLoadedAndRepaired) {
    const auto created = createBackgroundJobService(preferences, scheduler, clock());
    scheduler.runUntilIdle();
    ASSERT_TRUE(created.hasValue());
    const auto jobs = created.value()->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].status, BackgroundJobStatus::retrying);
    EXPECT_NE(std::get<std::string>(preferences.backing().values().at(kKey)), kStoredRunningJob);
}

TEST_F(CreateJobServiceTest, BootUsesTheStoredListWhenItComesInTime) {
    const auto booted = createBootBackgroundJobService(preferences, scheduler, clock());
    scheduler.runUntilIdle();
    ASSERT_TRUE(booted.hasValue());
    auto service = booted.value();
    EXPECT_EQ(service->jobs().size(), 1u);
    const std::string id = [&] {
        const auto enqueued = service->enqueue(BackgroundJobType::ocr, "OCR");
        scheduler.runUntilIdle();
        return enqueued.value().id;
    }();
    EXPECT_NE(std::get<std::string>(preferences.backing().values().at(kKey)).find(id), std::string::npos);
}

TEST_F(CreateJobServiceTest, BootFallsBackToMemoryWhenTheStoreIsLate) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
    const auto booted = createBootBackgroundJobService(preferences, scheduler, clock());
    scheduler.advance(kBootJobServiceTimeLimit - 1ms);
    EXPECT_FALSE(booted.isReady());
    scheduler.advance(1ms);
    ASSERT_TRUE(booted.hasValue());
    auto service = booted.value();
    EXPECT_TRUE(service->jobs().empty());

    const auto enqueued = service->enqueue(BackgroundJobType::upload, "Upload");
    preferences.releaseHung();
    scheduler.runUntilIdle();
    EXPECT_TRUE(enqueued.hasValue());
    EXPECT_EQ(service->jobs().size(), 1u);
    // The stored list stays for the next run; the late load may repair it, never replace it.
    EXPECT_EQ(preferences.callCount(PreferencesOperation::Remove), 0u);
    EXPECT_NE(std::get<std::string>(preferences.backing().values().at(kKey)).find("upload-1"), std::string::npos);
}

TEST_F(CreateJobServiceTest, BootFallsBackToMemoryAtOnceWhenTheStoreFails) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    const auto booted = createBootBackgroundJobService(preferences, scheduler, clock());
    scheduler.runUntilIdle();
    ASSERT_TRUE(booted.hasValue());
    EXPECT_TRUE(booted.value()->jobs().empty());
}

}  // namespace
}  // namespace quorvel::jobs
