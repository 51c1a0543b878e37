#include "core/jobs/background_job_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/jobs/background_job_json.h"
#include "core/jobs/background_job_service_provider.h"
#include "core/jobs/in_memory_background_job_store.h"
#include "core/jobs/preferences_background_job_store.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/providers/provider_container.h"

namespace quorvel::jobs {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// A store whose writes can be held back or made to fail.
class ControlledStore final : public BackgroundJobStore {
public:
    explicit ControlledStore(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::vector<BackgroundJob>> readJobs() override { return makeReadyFuture(scheduler_, stored); }

    Future<void> writeJobs(std::vector<BackgroundJob> jobs) override {
        ++writes;
        if (failWrites) {
            return makeFailedFuture<void>(scheduler_, std::runtime_error("disk full"));
        }
        if (holdWrites) {
            held.push_back({Promise<void>(scheduler_), std::move(jobs)});
            return held.back().promise.future();
        }
        stored = std::move(jobs);
        return makeReadyFuture(scheduler_);
    }

    // Finishes the held writes in the order they were made.
    void releaseWrites() {
        for (auto& write : held) {
            stored = write.jobs;
            write.promise.setValue();
        }
        held.clear();
    }

    std::vector<BackgroundJob> stored;
    int writes = 0;
    bool failWrites = false;
    bool holdWrites = false;

private:
    struct HeldWrite {
        Promise<void> promise;
        std::vector<BackgroundJob> jobs;
    };
    Scheduler& scheduler_;
    std::vector<HeldWrite> held;
};

// 2024-05-01T09:30:00Z, in a zone two hours east of UTC.
constexpr std::int64_t kStartSeconds = 1'714'555'800;
constexpr auto kUtcOffset = 2h;

class BackgroundJobServiceTest : public ::testing::Test {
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

    JobDateTime localNow() const { return JobDateTime::local(std::chrono::local_time<std::chrono::microseconds>(instant.time_since_epoch() + kUtcOffset)); }

    JobClock clock() {
        return JobClock::withFixedOffset([this] { return instant; }, kUtcOffset);
    }

    std::vector<std::string> ids(const std::vector<BackgroundJob>& jobs) {
        std::vector<std::string> out;
        for (const auto& job : jobs) {
            out.push_back(job.id);
        }
        return out;
    }

    ManualScheduler scheduler;
    JobClock::Instant instant{std::chrono::seconds(kStartSeconds)};
    std::shared_ptr<ControlledStore> store = std::make_shared<ControlledStore>(scheduler);
    BackgroundJobService service{store, scheduler, clock()};
};

TEST_F(BackgroundJobServiceTest, EnqueuePutsAQueuedJobFirstWithItsDescription) {
    nlohmann::ordered_json payload = {{"documentId", "doc-1"}};
    const BackgroundJob first = settle(service.enqueue(BackgroundJobType::upload, "Upload a.pdf", payload));
    EXPECT_EQ(first.id, "upload-1714555800000000");
    EXPECT_EQ(first.payload.dump(), R"({"description":"Upload a.pdf","documentId":"doc-1"})");
    EXPECT_EQ(first.status, BackgroundJobStatus::queued);
    EXPECT_EQ(first.progress, 0);
    EXPECT_EQ(first.attemptCount, 0);
    EXPECT_EQ(first.maxAttempts, 3);
    EXPECT_EQ(first.createdAt.toIso8601(), "2024-05-01T11:30:00.000");

    instant += 1500us;
    const BackgroundJob second = settle(service.enqueue(BackgroundJobType::ocr, "Read scan"));
    EXPECT_EQ(second.id, "ocr-1714555800001500");
    EXPECT_THAT(ids(service.jobs()), ElementsAre(second.id, first.id));
    EXPECT_EQ(store->stored, service.jobs());
}

TEST_F(BackgroundJobServiceTest, StartMarksRunningOnceAndKeepsTheFirstStart) {
    const std::string id = settle(service.enqueue(BackgroundJobType::compression, "Zip")).id;
    instant += 1s;
    BackgroundJob job = settle(service.start(id));
    EXPECT_EQ(job.status, BackgroundJobStatus::running);
    EXPECT_EQ(job.progress, 1);
    EXPECT_EQ(job.startedAt, localNow());
    const JobDateTime firstStart = localNow();

    settle(service.updateProgress(id, 35));
    instant += 1s;
    job = settle(service.start(id));
    EXPECT_EQ(job.progress, 35);
    EXPECT_EQ(job.startedAt, firstStart);
    EXPECT_EQ(job.updatedAt, localNow());
}

TEST_F(BackgroundJobServiceTest, ProgressIsClampedAndFinishedJobsStayAsTheyAre) {
    const std::string id = settle(service.enqueue(BackgroundJobType::ocr, "OCR")).id;
    EXPECT_EQ(settle(service.updateProgress(id, 150)).progress, 100);
    EXPECT_EQ(settle(service.updateProgress(id, -5)).progress, 0);

    const BackgroundJob done = settle(service.succeed(id));
    EXPECT_EQ(done.status, BackgroundJobStatus::succeeded);
    EXPECT_EQ(done.progress, 100);
    instant += 1min;
    const int writesBefore = store->writes;
    EXPECT_EQ(settle(service.updateProgress(id, 20)), done);
    EXPECT_EQ(settle(service.start(id)), done);
    // The list is still written and published.
    EXPECT_EQ(store->writes, writesBefore + 2);
}

TEST_F(BackgroundJobServiceTest, FailuresRetryWithGrowingDelaysThenFailForGood) {
    const std::string id = settle(service.enqueue(BackgroundJobType::upload, "Upload")).id;
    settle(service.start(id));

    BackgroundJob job = settle(service.fail(id, "No connection"));
    EXPECT_EQ(job.status, BackgroundJobStatus::retrying);
    EXPECT_EQ(job.attemptCount, 1);
    EXPECT_EQ(job.lastError, "No connection");
    EXPECT_EQ(job.nextRetryAt, localNow() + 5s);
    EXPECT_FALSE(job.completedAt);

    instant += 5s;
    job = settle(service.fail(id, "Still no connection"));
    EXPECT_EQ(job.status, BackgroundJobStatus::retrying);
    EXPECT_EQ(job.attemptCount, 2);
    EXPECT_EQ(job.nextRetryAt, localNow() + 10s);

    instant += 10s;
    job = settle(service.fail(id, "Gave up"));
    EXPECT_EQ(job.status, BackgroundJobStatus::failed);
    EXPECT_EQ(job.attemptCount, 3);
    EXPECT_EQ(job.completedAt, localNow());
    EXPECT_FALSE(job.nextRetryAt);
    EXPECT_FALSE(job.canRetry());
}

TEST_F(BackgroundJobServiceTest, SucceedAfterAFailureClearsTheErrorAndTheRetry) {
    const std::string id = settle(service.enqueue(BackgroundJobType::signatureSend, "Send")).id;
    settle(service.fail(id, "Timed out"));
    instant += 3s;
    const BackgroundJob job = settle(service.succeed(id));
    EXPECT_EQ(job.status, BackgroundJobStatus::succeeded);
    EXPECT_EQ(job.progress, 100);
    EXPECT_FALSE(job.lastError);
    EXPECT_FALSE(job.nextRetryAt);
    EXPECT_EQ(job.completedAt, localNow());
    EXPECT_EQ(job.attemptCount, 1);
}

TEST_F(BackgroundJobServiceTest, AnUnknownIdFailsAndChangesNothing) {
    settle(service.enqueue(BackgroundJobType::upload, "Upload"));
    const auto before = service.jobs();
    const int writes = store->writes;
    for (auto call : {+[](BackgroundJobService& s) { return s.start("nope"); },
                      +[](BackgroundJobService& s) { return s.updateProgress("nope", 3); },
                      +[](BackgroundJobService& s) { return s.succeed("nope"); },
                      +[](BackgroundJobService& s) { return s.fail("nope", "x"); }}) {
        const auto result = call(service);
        scheduler.runUntilIdle();
        try {
            result.value();
            ADD_FAILURE() << "an unknown id was accepted";
        } catch (const BackgroundJobNotFound& error) {
            EXPECT_STREQ(error.what(), "Background job not found: nope");
        }
    }
    EXPECT_EQ(service.jobs(), before);
    EXPECT_EQ(store->writes, writes);
}

TEST_F(BackgroundJobServiceTest, LoadRepairsJobsThatTheLastRunLeftUnfinished) {
    const JobDateTime then = JobDateTime::localFields(2024, 4, 30, 8);
    auto stored = [&](const std::string& id, BackgroundJobStatus status, int attempts,
                      std::optional<std::string> error = std::nullopt) {
        BackgroundJob job = BackgroundJob::create(id, {}, BackgroundJobType::upload, id, then);
        job.status = status;
        job.attemptCount = attempts;
        job.lastError = std::move(error);
        job.nextRetryAt = then + 5s;
        return job;
    };
    store->stored = {
        stored("running-fresh", BackgroundJobStatus::running, 0),
        stored("running-used-up", BackgroundJobStatus::running, 3, "Server said no"),
        stored("retrying-used-up", BackgroundJobStatus::retrying, 3),
        stored("queued", BackgroundJobStatus::queued, 0),
        stored("succeeded", BackgroundJobStatus::succeeded, 0),
        stored("cancelled", BackgroundJobStatus::cancelled, 1),
    };
    const auto untouched = std::vector<BackgroundJob>(store->stored.begin() + 3, store->stored.end());

    std::vector<std::vector<BackgroundJob>> published;
    const auto subscription = service.changes().listen([&](const auto& jobs) { published.push_back(jobs); });
    settle(service.load());

    const auto jobs = service.jobs();
    ASSERT_EQ(jobs.size(), 6u);
    EXPECT_EQ(jobs[0].status, BackgroundJobStatus::retrying);
    EXPECT_EQ(jobs[0].lastError, "Recovered after app restart. Waiting to retry.");
    EXPECT_EQ(jobs[0].nextRetryAt, jobs[0].updatedAt);
    EXPECT_EQ(jobs[0].updatedAt, localNow());
    EXPECT_EQ(jobs[0].attemptCount, 0);
    EXPECT_FALSE(jobs[0].completedAt);

    EXPECT_EQ(jobs[1].status, BackgroundJobStatus::failed);
    EXPECT_EQ(jobs[1].lastError, "Server said no");
    EXPECT_EQ(jobs[1].completedAt, localNow());
    EXPECT_FALSE(jobs[1].nextRetryAt);

    EXPECT_EQ(jobs[2].status, BackgroundJobStatus::failed);
    EXPECT_EQ(jobs[2].lastError, "Interrupted before completion.");

    EXPECT_EQ(std::vector<BackgroundJob>(jobs.begin() + 3, jobs.end()), untouched);
    EXPECT_EQ(store->stored, jobs);
    EXPECT_THAT(published, ElementsAre(jobs));
}

TEST_F(BackgroundJobServiceTest, ChangesArePublishedOnlyAfterTheWrite) {
    std::vector<std::vector<BackgroundJob>> published;
    const auto subscription = service.changes().listen([&](const auto& jobs) { published.push_back(jobs); });

    store->holdWrites = true;
    const auto enqueued = service.enqueue(BackgroundJobType::ocr, "OCR");
    scheduler.runUntilIdle();
    EXPECT_FALSE(enqueued.isReady());
    EXPECT_THAT(published, IsEmpty());
    EXPECT_EQ(service.jobs().size(), 1u);

    store->releaseWrites();
    scheduler.runUntilIdle();
    EXPECT_TRUE(enqueued.hasValue());
    EXPECT_THAT(published, ElementsAre(service.jobs()));
}

TEST_F(BackgroundJobServiceTest, AFailedWriteFailsTheCallButTheNextWriteStoresEverything) {
    std::vector<std::vector<BackgroundJob>> published;
    const auto subscription = service.changes().listen([&](const auto& jobs) { published.push_back(jobs); });
    const std::string id = settle(service.enqueue(BackgroundJobType::upload, "Upload")).id;
    published.clear();

    store->failWrites = true;
    const auto started = service.start(id);
    scheduler.runUntilIdle();
    EXPECT_THROW(started.value(), std::runtime_error);
    EXPECT_EQ(service.jobs()[0].status, BackgroundJobStatus::running);
    EXPECT_THAT(published, IsEmpty());

    store->failWrites = false;
    settle(service.updateProgress(id, 50));
    ASSERT_EQ(store->stored.size(), 1u);
    EXPECT_EQ(store->stored[0].status, BackgroundJobStatus::running);
    EXPECT_EQ(store->stored[0].progress, 50);
}

TEST_F(BackgroundJobServiceTest, OverlappingCallsKeepEachOthersChanges) {
    store->holdWrites = true;
    const auto first = service.enqueue(BackgroundJobType::upload, "A");
    instant += 1us;
    const auto second = service.enqueue(BackgroundJobType::upload, "B");
    const auto started = service.start("upload-1714555800000000");
    store->releaseWrites();
    scheduler.runUntilIdle();
    ASSERT_TRUE(first.hasValue() && second.hasValue() && started.hasValue());
    ASSERT_EQ(store->stored.size(), 2u);
    EXPECT_EQ(store->stored[0].id, "upload-1714555800000001");
    EXPECT_EQ(store->stored[1].status, BackgroundJobStatus::running);
}

TEST_F(BackgroundJobServiceTest, JobsOfOneMicrosecondShareAnIdAndChangesReachTheNewer) {
    const BackgroundJob older = settle(service.enqueue(BackgroundJobType::upload, "older"));
    const BackgroundJob newer = settle(service.enqueue(BackgroundJobType::upload, "newer"));
    ASSERT_EQ(older.id, newer.id);
    settle(service.succeed(newer.id));
    const auto jobs = service.jobs();
    EXPECT_EQ(jobs[0].status, BackgroundJobStatus::succeeded);
    EXPECT_EQ(jobs[0].payload["description"], "newer");
    EXPECT_EQ(jobs[1], older);
}

TEST_F(BackgroundJobServiceTest, JobsLastAcrossRestartsOverTheSamePreferences) {
    InMemoryPreferencesStore preferences(scheduler);
    std::string uploadId;
    std::string ocrId;
    {
        BackgroundJobService firstRun(std::make_shared<PreferencesBackgroundJobStore>(preferences), scheduler, clock());
        settle(firstRun.load());
        uploadId = settle(firstRun.enqueue(BackgroundJobType::upload, "Upload", {{"documentId", "d1"}})).id;
        instant += 1s;
        ocrId = settle(firstRun.enqueue(BackgroundJobType::ocr, "OCR")).id;
        settle(firstRun.start(uploadId));
        settle(firstRun.updateProgress(uploadId, 60));
    }

    instant += 1h;
    BackgroundJobService secondRun(std::make_shared<PreferencesBackgroundJobStore>(preferences), scheduler, clock());
    settle(secondRun.load());
    const auto jobs = secondRun.jobs();
    ASSERT_THAT(ids(jobs), ElementsAre(ocrId, uploadId));
    EXPECT_EQ(jobs[0].status, BackgroundJobStatus::queued);
    EXPECT_EQ(jobs[1].status, BackgroundJobStatus::retrying);
    EXPECT_EQ(jobs[1].progress, 60);
    EXPECT_EQ(jobs[1].lastError, std::string(BackgroundJobService::kRecoveredNote));
    EXPECT_EQ(jobs[1].nextRetryAt, localNow());
    EXPECT_EQ(jobs[1].payload["documentId"], "d1");

    // The repaired list was stored again: a third run finds it as it is.
    BackgroundJobService thirdRun(std::make_shared<PreferencesBackgroundJobStore>(preferences), scheduler, clock());
    instant += 1h;
    settle(thirdRun.load());
    EXPECT_EQ(thirdRun.jobs()[1].updatedAt, jobs[1].updatedAt + 1h);
    EXPECT_EQ(thirdRun.jobs()[0], jobs[0]);
}

TEST(BackgroundJobServiceProviderTest, MustBeOverriddenAtStartUp) {
    ManualScheduler scheduler;
    ProviderContainer bare;
    try {
        bare.read(backgroundJobServiceProvider);
        ADD_FAILURE() << "the provider built a service of its own";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "BackgroundJobService must be overridden at startup");
    }
    auto service = std::make_shared<BackgroundJobService>(std::make_shared<InMemoryBackgroundJobStore>(scheduler), scheduler);
    ProviderContainer container({backgroundJobServiceProvider.overrideWithValue(service)});
    EXPECT_EQ(container.read(backgroundJobServiceProvider), service);
}

}  // namespace
}  // namespace quorvel::jobs
