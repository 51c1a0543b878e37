#include "core/jobs/background_job.h"

#include <gtest/gtest.h>

namespace quorvel::jobs {
namespace {

using namespace std::chrono_literals;

const JobDateTime kNow = JobDateTime::localFields(2024, 5, 1, 9, 30);

TEST(BackgroundJobTest, CreatePutsTheDescriptionFirstAndLetsTheCallerReplaceIt) {
    JobPayload payload = JobPayload::object();
    payload["documentId"] = "doc-1";
    payload["pages"] = 3;
    const BackgroundJob job = BackgroundJob::create("Upload report.pdf", payload, BackgroundJobType::upload, "upload-1", kNow);
    EXPECT_EQ(job.payload.dump(), R"({"description":"Upload report.pdf","documentId":"doc-1","pages":3})");
    EXPECT_EQ(job.status, BackgroundJobStatus::queued);
    EXPECT_EQ(job.progress, 0);
    EXPECT_EQ(job.attemptCount, 0);
    EXPECT_EQ(job.maxAttempts, 3);
    EXPECT_EQ(job.createdAt, kNow);
    EXPECT_EQ(job.updatedAt, kNow);
    EXPECT_FALSE(job.lastError || job.startedAt || job.completedAt || job.nextRetryAt);

    JobPayload own = JobPayload::object();
    own["size"] = 10;
    own["description"] = "caller's own";
    const BackgroundJob replaced = BackgroundJob::create("ignored", own, BackgroundJobType::ocr, "ocr-1", kNow);
    EXPECT_EQ(replaced.payload.dump(), R"({"description":"caller's own","size":10})");
}

TEST(BackgroundJobTest, CopyWithKeepsIdentityAndLetsClearingWin) {
    BackgroundJob job = BackgroundJob::create("x", JobPayload::object(), BackgroundJobType::compression, "c-1", kNow);
    job.lastError = "old";
    job.nextRetryAt = kNow + 5s;
    job.startedAt = kNow;

    BackgroundJobChange change;
    change.lastError = "new";
    change.clearLastError = true;
    change.nextRetryAt = kNow + 10s;
    change.clearNextRetryAt = true;
    change.progress = 40;
    const JobDateTime later = kNow + 1min;
    const BackgroundJob changed = job.copyWith(later, change);
    EXPECT_FALSE(changed.lastError);
    EXPECT_FALSE(changed.nextRetryAt);
    EXPECT_EQ(changed.progress, 40);
    EXPECT_EQ(changed.updatedAt, later);
    EXPECT_EQ(changed.createdAt, kNow);
    EXPECT_EQ(changed.startedAt, kNow);
    EXPECT_EQ(changed.id, "c-1");
    EXPECT_EQ(changed.payload, job.payload);

    const BackgroundJob untouched = job.copyWith(later, BackgroundJobChange{});
    EXPECT_EQ(untouched.lastError, "old");
    EXPECT_EQ(untouched.nextRetryAt, kNow + 5s);
}

TEST(BackgroundJobTest, CanRetryWhileFailuresAreLeftAndTheJobIsNotFinished) {
    struct Row {
        const char* name;
        BackgroundJobStatus status;
        int attempts;
        bool canRetry;
    };
    const Row rows[] = {
        {"queued", BackgroundJobStatus::queued, 0, true},
        {"retrying with one left", BackgroundJobStatus::retrying, 2, true},
        {"running, failures used up", BackgroundJobStatus::running, 3, false},
        {"succeeded", BackgroundJobStatus::succeeded, 0, false},
        {"failed", BackgroundJobStatus::failed, 1, false},
        {"cancelled", BackgroundJobStatus::cancelled, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BackgroundJob job;
        job.status = row.status;
        job.attemptCount = row.attempts;
        EXPECT_EQ(job.canRetry(), row.canRetry);
    }
}

TEST(BackgroundJobTest, RetryDelayDoublesFromFiveSecondsUpToFiveMinutes) {
    const std::pair<int, std::chrono::seconds> rows[] = {
        {-3, 5s}, {0, 5s}, {1, 5s}, {2, 10s}, {3, 20s}, {4, 40s}, {5, 80s}, {6, 160s}, {7, 300s}, {1000, 300s},
    };
    for (const auto& [attempt, delay] : rows) {
        EXPECT_EQ(BackgroundJob::retryDelayForAttempt(attempt), delay) << "attempt " << attempt;
    }
}

TEST(BackgroundJobTest, NamesRoundTrip) {
    for (BackgroundJobType type : kBackgroundJobTypes) {
        EXPECT_EQ(backgroundJobTypeNamed(backgroundJobTypeName(type)), type);
    }
    for (BackgroundJobStatus status : kBackgroundJobStatuses) {
        EXPECT_EQ(backgroundJobStatusNamed(backgroundJobStatusName(status)), status);
    }
    EXPECT_EQ(backgroundJobTypeName(BackgroundJobType::pdfConversion), "pdfConversion");
    EXPECT_FALSE(backgroundJobStatusNamed("Running"));
    EXPECT_FALSE(backgroundJobTypeNamed(""));
}

}  // namespace
}  // namespace quorvel::jobs
