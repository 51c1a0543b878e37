#include "core/offline/survival_action_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/connectivity/connectivity_providers.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/jobs/in_memory_background_job_store.h"
#include "core/logging/app_log_buffer.h"
#include "core/offline/offline_providers.h"
#include "core/policy/policy_providers.h"
#include "core/providers/provider.h"
#include "shared/errors/user_message.h"

namespace quorvel::offline {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using A = OfflineActionType;
using F = QuorvelOfflineFeature;
using K = ConnectionKind;
using jobs::BackgroundJob;
using jobs::BackgroundJobService;
using jobs::BackgroundJobStatus;
using jobs::BackgroundJobType;

class RecordingNotices final : public SurvivalNotices {
public:
    void showBlocked(const std::string& message) override { blocked.push_back(message); }
    void showRecovery(const RecoveryNotice& notice, std::function<void()> onRetry) override {
        recovery = notice;
        retry = std::move(onRetry);
    }

    std::vector<std::string> blocked;
    std::optional<RecoveryNotice> recovery;
    std::function<void()> retry;
};

// A job store whose writes fail, like a full disk.
class FailingJobStore final : public jobs::BackgroundJobStore {
public:
    explicit FailingJobStore(Scheduler& scheduler) : scheduler_(scheduler) {}
    Future<std::vector<BackgroundJob>> readJobs() override {
        return makeReadyFuture(scheduler_, std::vector<BackgroundJob>{});
    }
    Future<void> writeJobs(std::vector<BackgroundJob>) override {
        return makeFailedFuture<void>(scheduler_, std::runtime_error("disk full"));
    }

private:
    Scheduler& scheduler_;
};

bool logged(std::string_view text) {
    for (const std::string& line : AppLogBuffer::instance().recent()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class SurvivalActionRunnerTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    std::shared_ptr<BackgroundJobService> jobService = std::make_shared<BackgroundJobService>(
        std::make_shared<jobs::InMemoryBackgroundJobStore>(scheduler), scheduler);
    ProviderContainer container{scheduler,
                                {connectivitySchedulerProvider.overrideWithValue(&scheduler),
                                 connectivityPluginProvider.overrideWithValue(plugin),
                                 policy::cloudFeaturesBlockedProvider.overrideWithValue(false),
                                 jobs::backgroundJobServiceProvider.overrideWithValue(jobService)}};
    SurvivalActionRunner runner = survival(container);

    void goOffline() {
        container.read(connectivityServiceProvider);  // it hears only reports made after it exists
        plugin->report({K::none});
        scheduler.runUntilIdle();
    }
};

TEST_F(SurvivalActionRunnerTest, TrackedJobRunsAfterItStartedAndSucceeds) {
    std::optional<BackgroundJobStatus> statusWhileRunning;
    Future<int> result = runner.runJob(
        "Convert report.pdf",
        [&] {
            statusWhileRunning = jobService->jobs().at(0).status;
            return makeReadyFuture(scheduler, 42);
        },
        BackgroundJobType::pdfConversion, jobs::JobPayload{{"file", "report.pdf"}});
    scheduler.runUntilIdle();

    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), 42);
    EXPECT_EQ(statusWhileRunning, BackgroundJobStatus::running);
    const std::vector<BackgroundJob> recorded = jobService->jobs();
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0].type, BackgroundJobType::pdfConversion);
    EXPECT_EQ(recorded[0].status, BackgroundJobStatus::succeeded);
    EXPECT_EQ(recorded[0].payload.dump(), R"({"description":"Convert report.pdf","file":"report.pdf"})");
}

TEST_F(SurvivalActionRunnerTest, FailedActionIsLoggedMarkedFailedAndPassedOn) {
    const auto failure = std::make_exception_ptr(std::runtime_error("quota exceeded for bucket 7f3a"));
    Future<int> result = runner.runJob(
        "Upload scan", [&] { return makeFailedFuture<int>(scheduler, failure); }, BackgroundJobType::upload);
    scheduler.runUntilIdle();

    ASSERT_TRUE(result.hasFailed());
    EXPECT_EQ(result.exception(), failure);
    const BackgroundJob job = jobService->jobs().at(0);
    EXPECT_EQ(job.attemptCount, 1);
    EXPECT_EQ(job.lastError, userMessageFor(failure));
    EXPECT_TRUE(logged("W SurvivalActionRunner.runJob failed | quota exceeded for bucket 7f3a"));
}

TEST_F(SurvivalActionRunnerTest, ActionThatThrowsCountsAsFailed) {
    Future<void> result = runner.runJob(
        "OCR page 3", []() -> Future<void> { throw std::runtime_error("engine missing"); }, BackgroundJobType::ocr);
    scheduler.runUntilIdle();

    ASSERT_TRUE(result.hasFailed());
    EXPECT_NE(jobService->jobs().at(0).status, BackgroundJobStatus::succeeded);
    EXPECT_TRUE(jobService->jobs().at(0).lastError.has_value());
}

TEST_F(SurvivalActionRunnerTest, WithoutAJobServiceTheActionStillRunsUntracked) {
    ProviderContainer bare{
        scheduler, {jobs::backgroundJobServiceProvider.overrideWith([](Ref&) -> std::shared_ptr<BackgroundJobService> {
            throw std::logic_error("not set up");
        })}};
    int runs = 0;
    Future<std::string> result = survival(bare).runJob(
        "Sign",
        [&] {
            ++runs;
            return makeReadyFuture(scheduler, std::string("signed"));
        },
        BackgroundJobType::signatureSend);
    scheduler.runUntilIdle();

    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), "signed");
    EXPECT_THAT(jobService->jobs(), IsEmpty());
}

TEST_F(SurvivalActionRunnerTest, JobRecordsThatCannotBeWrittenDoNotStopTheAction) {
    auto failingJobs = std::make_shared<BackgroundJobService>(std::make_shared<FailingJobStore>(scheduler), scheduler);
    ProviderContainer child{container, {jobs::backgroundJobServiceProvider.overrideWithValue(failingJobs)}};
    int runs = 0;
    Future<int> result = survival(child).runJob(
        "Compress",
        [&] {
            ++runs;
            return makeReadyFuture(scheduler, 7);
        },
        BackgroundJobType::compression);
    scheduler.runUntilIdle();

    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), 7);
    EXPECT_TRUE(logged("[SurvivalActionRunner] job record not written | disk full"));
}

TEST_F(SurvivalActionRunnerTest, BlockedActionShowsTheMessageAndAnswersTrue) {
    RecordingNotices notices;
    EXPECT_FALSE(runner.showBlockedIfNeeded(notices, A::runRemoteJob, F::payments));
    EXPECT_THAT(notices.blocked, IsEmpty());

    goOffline();
    EXPECT_FALSE(runner.showBlockedIfNeeded(notices, A::write, F::documents)) << "queued writes may proceed";
    EXPECT_TRUE(runner.showBlockedIfNeeded(notices, A::read, F::payments));
    EXPECT_THAT(notices.blocked, Contains("Payments require a live connection. Please reconnect before continuing."));
    EXPECT_EQ(notices.blocked.size(), 1U);
}

TEST_F(SurvivalActionRunnerTest, RecoveryNoticeOffersRetryOnlyWhereTheMessageDoes) {
    RecordingNotices notices;
    int retries = 0;
    runner.showRecovery(
        notices, std::make_exception_ptr(std::runtime_error("HTTP 429 Too Many Requests")), [&] { ++retries; },
        RecoveryOperation::ai);
    ASSERT_TRUE(notices.recovery.has_value());
    EXPECT_EQ(notices.recovery->text,
              "AI request is busy: The service is receiving too many requests. Wait a moment and try again.");
    EXPECT_EQ(notices.recovery->retryLabel, "Try again later");
    notices.retry();
    EXPECT_EQ(retries, 1);

    runner.showRecovery(
        notices, std::make_exception_ptr(std::runtime_error("SocketException: failed host lookup")), [&] { ++retries; },
        RecoveryOperation::download);
    EXPECT_EQ(notices.recovery->text, "You're offline: You are offline. Reconnect to download this file.");
    EXPECT_FALSE(notices.recovery->retryLabel.has_value());
}

// A provider that guards through its own Ref, the way a controller provider would.
const Provider<OfflineActionResolution> guardedByRef("guardedByRef", [](Ref& ref) {
    return survival(ref).guard(A::createDraft, F::search);
});

TEST_F(SurvivalActionRunnerTest, RunnerMadeFromARefReadsThroughIt) {
    goOffline();
    const OfflineActionResolution resolution = container.read(guardedByRef);
    EXPECT_EQ(resolution.decision, OfflineActionDecision::disable);
    EXPECT_THAT(resolution.message, HasSubstr("Search is limited while offline"));
}

}  // namespace
}  // namespace quorvel::offline
