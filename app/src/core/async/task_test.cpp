#include "core/async/task.h"

#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class TaskTest : public ::testing::Test {
protected:
    long long elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.now() - start).count();
    }

    ManualScheduler scheduler;
    const Scheduler::TimePoint start = scheduler.now();
    std::vector<std::string> log;
};

Task<int> addOne(Future<int> input) {
    const int v = co_await input;
    co_return v + 1;
}

TEST_F(TaskTest, AwaitsAFutureAndResumesThroughTheScheduler) {
    Promise<int> promise(scheduler);
    Future<int> result = addOne(promise.future()).start(scheduler);
    EXPECT_FALSE(result.isReady());

    promise.setValue(41);
    EXPECT_FALSE(result.isReady());  // resumption is posted, not run inside setValue
    scheduler.runUntilIdle();
    EXPECT_EQ(result.value(), 42);
}

TEST_F(TaskTest, AlreadyReadyFutureStillResumesViaThePost) {
    Future<int> result = addOne(makeReadyFuture(scheduler, 1)).start(scheduler);
    EXPECT_FALSE(result.isReady());
    scheduler.runUntilIdle();
    EXPECT_EQ(result.value(), 2);
}

Task<void> steps(Scheduler& scheduler, std::vector<std::string>& log, const Scheduler::TimePoint start) {
    auto stamp = [&](const char* what) {
        log.push_back(std::string(what) + "@" +
                      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.now() - start).count()));
    };
    stamp("begin");
    co_await delay(scheduler, 100ms);
    stamp("after100");
    co_await delay(scheduler, 5s);
    stamp("after5s");
}

TEST_F(TaskTest, DelaysRunOnVirtualTimeAndTheBodyStartsLazily) {
    Task<void> task = steps(scheduler, log, start);
    EXPECT_TRUE(log.empty());  // nothing runs before start

    Future<void> done = std::move(task).start(scheduler);
    EXPECT_THAT(log, ElementsAre("begin@0"));  // start runs up to the first suspension

    scheduler.advance(100ms);
    EXPECT_THAT(log, ElementsAre("begin@0", "after100@100"));
    scheduler.advance(4999ms);
    EXPECT_FALSE(done.isReady());
    scheduler.advance(1ms);
    EXPECT_THAT(log, ElementsAre("begin@0", "after100@100", "after5s@5100"));
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
}

Task<std::string> describe(Scheduler& scheduler, int v) {
    co_await delay(scheduler, 10ms);
    if (v < 0) {
        throw std::invalid_argument("negative");
    }
    co_return "v" + std::to_string(v);
}

Task<std::string> joinDescriptions(Scheduler& scheduler) {
    std::string all = co_await describe(scheduler, 1);
    all += "," + co_await describe(scheduler, 2);
    try {
        all += "," + co_await describe(scheduler, -1);
    } catch (const std::invalid_argument& e) {
        all += ",caught:" + std::string(e.what());
    }
    co_return all;
}

TEST_F(TaskTest, AwaitsNestedTasksAndCatchesTheirExceptions) {
    Future<std::string> result = joinDescriptions(scheduler).start(scheduler);
    scheduler.advance(30ms);
    scheduler.runUntilIdle();
    EXPECT_EQ(result.value(), "v1,v2,caught:negative");
}

Task<int> failsAfterAwait(Future<int> input) {
    co_await input;
    throw std::runtime_error("after await");
}

Task<int> awaitsFailure(Future<int> input) {
    co_return co_await input;
}

TEST_F(TaskTest, UncaughtExceptionsFailTheStartedFuture) {
    Future<int> thrown = failsAfterAwait(makeReadyFuture(scheduler, 1)).start(scheduler);
    Future<int> passed =
        awaitsFailure(makeFailedFuture<int>(scheduler, std::logic_error("upstream"))).start(scheduler);
    scheduler.runUntilIdle();
    EXPECT_THROW((void)thrown.value(), std::runtime_error);
    EXPECT_THROW((void)passed.value(), std::logic_error);
}

Task<int> throwsBeforeSuspending() {
    throw std::runtime_error("early");
    co_return 0;
}

TEST_F(TaskTest, ExceptionBeforeFirstSuspensionIsCapturedNotThrownFromStart) {
    Future<int> result;
    EXPECT_NO_THROW(result = throwsBeforeSuspending().start(scheduler));
    scheduler.runUntilIdle();
    EXPECT_THROW((void)result.value(), std::runtime_error);
}

Task<int> withTimeout(Future<int> slow) {
    co_return co_await slow.timeout(5s, -1);
}

TEST_F(TaskTest, TimeoutInsideACoroutine) {
    Promise<int> never(scheduler);
    Future<int> result = withTimeout(never.future()).start(scheduler);
    scheduler.advance(5s);
    EXPECT_EQ(result.value(), -1);
    EXPECT_EQ(elapsedMs(), 5000);
}

struct FrameProbe {
    explicit FrameProbe(bool& destroyed) : flag(&destroyed) {}
    FrameProbe(FrameProbe&& other) noexcept : flag(std::exchange(other.flag, nullptr)) {}
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    FrameProbe& operator=(FrameProbe&&) = delete;
    ~FrameProbe() {
        if (flag != nullptr) {
            *flag = true;
        }
    }
    bool* flag;
};

Task<std::unique_ptr<int>> boxed(FrameProbe /*probe*/, Future<int> input) {
    co_return std::make_unique<int>(co_await input);
}

Task<int> unbox(FrameProbe probe, Future<int> input) {
    const std::unique_ptr<int> box = co_await boxed(std::move(probe), std::move(input));
    co_return *box * 2;
}

TEST_F(TaskTest, FramesAreFreedWhenFinishedOrNeverStarted) {
    bool unstartedFreed = false;
    { Task<int> unused = unbox(FrameProbe(unstartedFreed), makeReadyFuture(scheduler, 1)); }
    EXPECT_TRUE(unstartedFreed);

    bool finishedFreed = false;
    Promise<int> input(scheduler);
    Future<int> result = unbox(FrameProbe(finishedFreed), input.future()).start(scheduler);
    EXPECT_FALSE(finishedFreed);
    input.setValue(21);
    scheduler.runUntilIdle();
    EXPECT_EQ(result.value(), 42);  // move-only value passed up between tasks
    EXPECT_TRUE(finishedFreed);
}

TEST_F(TaskTest, BrokenPromiseReachesTheWaitingCoroutine) {
    Future<int> result;
    {
        Promise<int> dropped(scheduler);
        result = addOne(dropped.future()).start(scheduler);
    }
    scheduler.runUntilIdle();
    EXPECT_THROW((void)result.value(), BrokenPromise);
}

}  // namespace
}  // namespace quorvel
