#include "features/archive/data/services/archive_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "core/async/manual_scheduler.h"

namespace quorvel::archive {
namespace {

class FakeClock final : public WallClock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::microseconds(micros.load())); }
    std::atomic<std::int64_t> micros{1'700'000'000'000'000};
};

template <class T>
std::exception_ptr errorOf(const Future<T>& future) {
    EXPECT_TRUE(future.isReady());
    return future.hasFailed() ? future.exception() : nullptr;
}

ArchiveFailure failureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ArchiveFailure& failure) {
        return failure;
    } catch (...) {
    }
    ADD_FAILURE() << "not an ArchiveFailure";
    return ArchiveFailure(ArchiveProblem::corrupt);
}

class ArchiveJobTest : public ::testing::Test {
protected:
    ArchiveJobEnvironment env() {
        ArchiveJobEnvironment e{scheduler};
        e.clock = clock;
        e.work.create = [this](const std::vector<std::string>& sources, const std::string& destination, ArchiveFormat,
                               CompressionLevel, const ArchiveCancelToken& token, const ArchiveWork::Report& report) {
            return createWork(sources, destination, token, report);
        };
        e.startWorker = [this](const std::string& name, std::function<void()> body) {
            startedName = name;
            pendingBody = std::move(body);
        };
        return e;
    }

    void runWorkerInline() {
        auto body = std::move(pendingBody);
        body();
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::function<ArchiveResult(const std::vector<std::string>&, const std::string&, const ArchiveCancelToken&,
                                const ArchiveWork::Report&)>
        createWork;
    std::function<void()> pendingBody;
    std::string startedName;
};

TEST_F(ArchiveJobTest, DoneMessageSettlesResultAndClosesProgress) {
    createWork = [this](const std::vector<std::string>& sources, const std::string& destination,
                        const ArchiveCancelToken&, const ArchiveWork::Report& report) {
        report({1, 2, 0, 1, std::string("a")});
        clock->micros += 40'000;
        report({2, 2, 0, 1, std::string("a")});  // 40 ms later: dropped
        clock->micros += 60'000;
        report({2, 2, 1, 1, std::nullopt});  // 100 ms after the first: sent
        return ArchiveResult{destination, static_cast<std::int64_t>(sources.size()), 2, 9, {}, {"link"}};
    };
    auto job = startCreateArchive(env(), "/out.zip", ArchiveFormat::zip, CompressionLevel::fast, {"/a"});
    EXPECT_EQ(startedName, "archive-create");
    std::vector<ArchiveProgress> seen;
    bool done = false;
    auto subscription = job.progress.listen([&](const ArchiveProgress& p) { seen.push_back(p); }, {},
                                            [&] { done = true; });
    runWorkerInline();
    ASSERT_TRUE(job.result.hasValue());
    EXPECT_EQ(job.result.value().path, "/out.zip");
    EXPECT_EQ(job.result.value().skipped, std::vector<std::string>{"link"});
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].bytesDone, 1);
    EXPECT_EQ(seen[1].entriesDone, 1);
    EXPECT_TRUE(done);
    job.cancel();  // after settling: nothing changes
    scheduler.runUntilIdle();
    EXPECT_TRUE(job.result.hasValue());
}

TEST_F(ArchiveJobTest, CancelBeforeTheEndpointIsSentWhenItArrives) {
    createWork = [](const std::vector<std::string>&, const std::string&, const ArchiveCancelToken& token,
                    const ArchiveWork::Report&) -> ArchiveResult {
        while (!token.isCancelled()) {
            std::this_thread::yield();
        }
        token.check();
        return {};
    };
    auto job = startCreateArchive(env(), "/out.zip", ArchiveFormat::zip, CompressionLevel::fast, {"/a"});
    job.cancel();
    job.cancel();
    std::thread worker(std::move(pendingBody));
    while (!job.result.isReady()) {
        scheduler.runUntilIdle();
        std::this_thread::yield();
    }
    worker.join();
    const auto error = errorOf(job.result);
    EXPECT_THROW(std::rethrow_exception(error), ArchiveCancelled);
}

TEST_F(ArchiveJobTest, WorkerEndingWithoutFinalMessageFailsAsStopped) {
    createWork = [](const std::vector<std::string>&, const std::string&, const ArchiveCancelToken&,
                    const ArchiveWork::Report&) -> ArchiveResult { throw 42; };
    auto job = startCreateArchive(env(), "/out.zip", ArchiveFormat::zip, CompressionLevel::fast, {"/a"});
    runWorkerInline();
    const auto failure = failureOf(errorOf(job.result));
    EXPECT_EQ(failure.problem(), ArchiveProblem::io);
    EXPECT_EQ(failure.detail(), "worker stopped");
    EXPECT_EQ(failure.path(), std::nullopt);
}

TEST_F(ArchiveJobTest, WorkerThatCannotStartFailsWithItsText) {
    auto e = env();
    e.startWorker = [](const std::string&, std::function<void()>) { throw std::runtime_error("no threads left"); };
    auto job = startCreateArchive(e, "/out.zip", ArchiveFormat::zip, CompressionLevel::fast, {"/a"});
    scheduler.runUntilIdle();
    EXPECT_EQ(failureOf(errorOf(job.result)).detail(), "no threads left");
    EXPECT_TRUE(job.progress.isClosed());
}

TEST_F(ArchiveJobTest, ArchiveFailureCrossesWithProblemPathAndDetail) {
    createWork = [](const std::vector<std::string>&, const std::string&, const ArchiveCancelToken&,
                    const ArchiveWork::Report&) -> ArchiveResult {
        throw ArchiveFailure(ArchiveProblem::sourceMissing, "/gone");
    };
    auto job = startCreateArchive(env(), "/out.zip", ArchiveFormat::zip, CompressionLevel::fast, {"/gone"});
    runWorkerInline();
    const auto failure = failureOf(errorOf(job.result));
    EXPECT_EQ(failure.problem(), ArchiveProblem::sourceMissing);
    EXPECT_EQ(failure.path(), "/gone");
    EXPECT_EQ(failure.detail(), std::nullopt);
}

TEST(ArchiveWorker, RequestFormsAndOutcomes) {
    FakeClock clock;
    ArchiveCancelToken token;
    ArchiveWork work;
    std::optional<std::string> extractedFrom;
    std::optional<std::set<std::string>> extractedOnly;
    std::optional<ArchiveFormat> extractedFormat = ArchiveFormat::rar;
    work.extract = [&](const std::string& archive, const std::string&, std::optional<ArchiveFormat> format,
                       const ArchiveLimits&, const std::optional<std::set<std::string>>& only, bool,
                       const ArchiveCancelToken&, const ArchiveWork::Report&) {
        extractedFrom = archive;
        extractedOnly = only;
        extractedFormat = format;
        return ExtractResult{"/into", 1, 2, {}, {}};
    };
    std::vector<ArchiveMap> sent;
    const auto send = [&sent](ArchiveMap map) { sent.push_back(std::move(map)); };

    auto create = makeCreateRequest({"/a"}, "/o.zip", ArchiveFormat::tarGz, CompressionLevel::maximum);
    EXPECT_EQ(create.dump(),
              R"({"op":"create","sources":["/a"],"destination":"/o.zip","format":"tarGz","level":"maximum"})");
    create.erase("level");
    runArchiveWorker(create, work, clock, token, send);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0]["type"], "failed");
    EXPECT_EQ(sent[0]["problem"], "io");
    EXPECT_FALSE(sent[0].contains("path"));
    EXPECT_FALSE(sent[0]["detail"].get<std::string>().empty());

    sent.clear();
    auto other = makeExtractRequest("/a.zip", "/into", std::nullopt, ArchiveLimits::viewer(), std::nullopt, false);
    EXPECT_EQ(std::vector<std::string>(
                  {other.begin().key(), std::next(other.begin(), 6).key()}),
              (std::vector<std::string>{"op", "markEveryFile"}));
    other["op"] = "list";
    runArchiveWorker(other, work, clock, token, send);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0]["type"], "done");
    EXPECT_EQ(extractedFrom, "/a.zip");
    EXPECT_EQ(extractedOnly, std::nullopt);
    EXPECT_EQ(extractedFormat, std::nullopt);
}

TEST(ArchiveJobThread, CreatesARealArchiveOnAWorkerThread) {
    const auto root = std::filesystem::temp_directory_path() / ("quorvel-job-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "a.txt") << "hello";
    ManualScheduler scheduler;
    ArchiveJobs jobs(ArchiveJobEnvironment{scheduler});
    auto job = jobs.create((root / "a.tar").string(), ArchiveFormat::tar, CompressionLevel::fast,
                           {(root / "a.txt").string()});
    while (!job.result.isReady()) {
        scheduler.runUntilIdle();
        std::this_thread::yield();
    }
    ASSERT_TRUE(job.result.hasValue());
    EXPECT_EQ(job.result.value().bytesOut, 4 * 512);  // header, data, two end blocks
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace quorvel::archive
