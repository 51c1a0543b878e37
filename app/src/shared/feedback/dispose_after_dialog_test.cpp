#include "shared/feedback/dispose_after_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel::feedback {
namespace {

using namespace std::chrono_literals;

class DisposeAfterDialogTest : public ::testing::Test {
protected:
    // The frame ends when the test says so.
    FrameEndWaiter frameWaiter() {
        return [this] {
            ++framesAwaited;
            frame = std::make_unique<Promise<void>>(scheduler);
            return frame->future();
        };
    }

    ManualScheduler scheduler;
    std::unique_ptr<Promise<void>> frame;
    int framesAwaited = 0;
};

TEST_F(DisposeAfterDialogTest, WaitsThenTheNextFrameThenDisposesInOrder) {
    std::vector<std::string> log;
    std::vector<std::function<void()>> list{[&] { log.push_back("a"); }, [&] { log.push_back("b"); }};
    Future<void> done = disposeAfterDialog(scheduler, list, frameWaiter());
    list.push_back([&] { log.push_back("late"); });  // the call took its own copy

    scheduler.advance(399ms);
    EXPECT_EQ(framesAwaited, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(framesAwaited, 1);
    scheduler.runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(done.isReady());

    frame->setValue();
    scheduler.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(done.hasValue());
}

TEST_F(DisposeAfterDialogTest, EmptyListCompletesAfterTheWait) {
    Future<void> done = disposeAfterDialog(scheduler, {}, frameWaiter());
    scheduler.advance(400ms);
    EXPECT_FALSE(done.isReady());
    frame->setValue();
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
}

TEST_F(DisposeAfterDialogTest, ADisposerThatThrowsFailsTheResult) {
    Future<void> done = disposeAfterDialog(
        scheduler, {[] { throw std::runtime_error("boom"); }}, [this] { return makeReadyFuture(scheduler); });
    scheduler.advance(400ms);
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasFailed());
}

}  // namespace
}  // namespace quorvel::feedback
