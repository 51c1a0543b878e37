#include "core/boot/after_first_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel::boot {
namespace {

using namespace std::chrono_literals;

// Holds the registered frame callbacks until the test draws a frame.
struct FrameSource {
    std::vector<std::function<void()>> pending;

    PostFrameCallbackRegistrar registrar() {
        return [this](std::function<void()> callback) { pending.push_back(std::move(callback)); };
    }
    void drawFrame() {
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& callback : callbacks) {
            callback();
        }
    }
};

class AfterFirstFrameTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FrameSource frames;
    int runs = 0;

    void start() {
        afterFirstFrame(scheduler, frames.registrar(), [this] { ++runs; });
    }
};

TEST_F(AfterFirstFrameTest, AFrameRunsTheCallbackAtOnceAndTheTimerNoMore) {
    start();
    scheduler.advance(300ms);
    EXPECT_EQ(runs, 0);
    frames.drawFrame();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    scheduler.advance(5s);
    EXPECT_EQ(runs, 1);
}

TEST_F(AfterFirstFrameTest, WithoutAFrameTheCallbackRunsAfter1500MsAndALaterFrameRunsNothing) {
    start();
    scheduler.advance(1499ms);
    EXPECT_EQ(runs, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(runs, 1);
    frames.drawFrame();
    EXPECT_EQ(runs, 1);
}

TEST_F(AfterFirstFrameTest, WithoutAFrameSourceOnlyTheTimerRuns) {
    afterFirstFrame(scheduler, {}, [this] { ++runs; });
    scheduler.advance(1500ms);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quorvel::boot
