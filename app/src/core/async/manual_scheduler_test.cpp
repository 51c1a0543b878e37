#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class ManualSchedulerTest : public ::testing::Test {
protected:
    // Records the label and the virtual time (ms since start) each callback saw.
    Scheduler::Callback record(std::string label) {
        return [this, label] {
            const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.now() - start);
            log.push_back(label + "@" + std::to_string(at.count()));
        };
    }

    ManualScheduler scheduler;
    const Scheduler::TimePoint start = scheduler.now();
    std::vector<std::string> log;
};

TEST_F(ManualSchedulerTest, StartsAtFixedTimeAndNothingRunsWithoutBeingAsked) {
    EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime);
    scheduler.post(record("a"));
    scheduler.postDelayed(0ms, record("b"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler.pendingCount(), 2U);
}

TEST_F(ManualSchedulerTest, RunsInDueOrderFifoAmongEqualDueTimes) {
    scheduler.postDelayed(30ms, record("late"));
    scheduler.postDelayed(10ms, record("early1"));
    scheduler.post(record("now1"));
    scheduler.postDelayed(10ms, record("early2"));
    scheduler.postDelayed(-5ms, record("negativeIsNow"));
    scheduler.post(record("now2"));

    EXPECT_EQ(scheduler.advance(30ms), 6U);
    EXPECT_THAT(log, ElementsAre("now1@0", "negativeIsNow@0", "now2@0", "early1@10", "early2@10", "late@30"));
    EXPECT_EQ(scheduler.now(), start + 30ms);
}

TEST_F(ManualSchedulerTest, AdvanceStopsAtTheTargetAndKeepsLaterTimers) {
    scheduler.postDelayed(10ms, record("a"));
    scheduler.postDelayed(11ms, record("b"));

    EXPECT_EQ(scheduler.advance(10ms), 1U);
    EXPECT_THAT(log, ElementsAre("a@10"));
    EXPECT_EQ(scheduler.pendingCount(), 1U);
    EXPECT_EQ(scheduler.nextDueTime(), start + 11ms);

    EXPECT_EQ(scheduler.advanceTo(start + 20ms), 1U);
    EXPECT_THAT(log, ElementsAre("a@10", "b@11"));
    EXPECT_EQ(scheduler.now(), start + 20ms);
}

TEST_F(ManualSchedulerTest, CallbacksPostedByCallbacksRunWhenTheyFallInsideTheWindow) {
    scheduler.postDelayed(10ms, [this] {
        record("outer")();
        scheduler.post(record("posted"));
        scheduler.postDelayed(5ms, record("inWindow"));
        scheduler.postDelayed(50ms, record("beyond"));
    });

    scheduler.advance(20ms);
    EXPECT_THAT(log, ElementsAre("outer@10", "posted@10", "inWindow@15"));
    EXPECT_EQ(scheduler.pendingCount(), 1U);
}

TEST_F(ManualSchedulerTest, RunUntilIdleRunsWhatIsDueNowWithoutMovingTime) {
    scheduler.post([this] {
        record("a")();
        scheduler.post(record("chained"));
    });
    scheduler.postDelayed(1ms, record("timer"));

    EXPECT_EQ(scheduler.runUntilIdle(), 2U);
    EXPECT_THAT(log, ElementsAre("a@0", "chained@0"));
    EXPECT_EQ(scheduler.now(), start);
    EXPECT_EQ(scheduler.pendingCount(), 1U);
}

TEST_F(ManualSchedulerTest, RunAllJumpsFromTimerToTimer) {
    scheduler.postDelayed(5s, [this] {
        record("first")();
        scheduler.postDelayed(1h, record("second"));
    });

    EXPECT_EQ(scheduler.runAll(), 2U);
    EXPECT_THAT(log, ElementsAre("first@5000", "second@3605000"));
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(ManualSchedulerTest, EndlessReschedulingHitsTheStepLimit) {
    scheduler.setStepLimit(100);
    std::function<void()> tick = [&] { scheduler.postDelayed(1s, tick); };
    scheduler.post(tick);
    EXPECT_THROW(scheduler.runAll(), std::runtime_error);

    ManualScheduler other;
    other.setStepLimit(100);
    std::function<void()> spin = [&] { other.post(spin); };
    other.post(spin);
    EXPECT_THROW(other.runUntilIdle(), std::runtime_error);
}

TEST_F(ManualSchedulerTest, CancelRemovesOnlyThatTimer) {
    const auto keep = scheduler.postDelayed(10ms, record("keep"));
    const auto drop = scheduler.postDelayed(10ms, record("drop"));
    scheduler.cancel(drop);
    scheduler.cancel(drop);   // twice: nothing happens
    scheduler.cancel(12345);  // unknown id: nothing happens
    EXPECT_NE(keep, 0U);
    EXPECT_EQ(scheduler.pendingCount(), 1U);

    scheduler.advance(10ms);
    scheduler.cancel(keep);  // already ran
    EXPECT_THAT(log, ElementsAre("keep@10"));
}

TEST_F(ManualSchedulerTest, CallbackCanCancelALaterTimerDueInTheSameWindow) {
    Scheduler::TimerId victim = 0;
    scheduler.postDelayed(1ms, [&] { scheduler.cancel(victim); });
    victim = scheduler.postDelayed(2ms, record("victim"));
    scheduler.advance(5ms);
    EXPECT_TRUE(log.empty());
}

TEST_F(ManualSchedulerTest, RejectsGoingBackInTime) {
    scheduler.advance(1s);
    EXPECT_THROW(scheduler.advance(-1ms), std::invalid_argument);
    EXPECT_THROW(scheduler.advanceTo(start), std::invalid_argument);
    EXPECT_EQ(scheduler.now(), start + 1s);
}

TEST_F(ManualSchedulerTest, ExceptionFromCallbackReachesTheCallerAndLeavesTheRestQueued) {
    scheduler.postDelayed(10ms, [] { throw std::runtime_error("boom"); });
    scheduler.postDelayed(20ms, record("after"));

    EXPECT_THROW(scheduler.advance(30ms), std::runtime_error);
    EXPECT_EQ(scheduler.now(), start + 10ms);
    scheduler.advance(20ms);
    EXPECT_THAT(log, ElementsAre("after@20"));
}

TEST_F(ManualSchedulerTest, PostIsSafeFromOtherThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    int ran = 0;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kPerThread; ++i) {
                    scheduler.post([&ran] { ++ran; });
                }
            });
        }
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(ran, kThreads * kPerThread);
}

TEST_F(ManualSchedulerTest, DestroyingWithPendingCallbacksDropsThem) {
    int ran = 0;
    {
        ManualScheduler local;
        local.post([&ran] { ++ran; });
        local.postDelayed(1s, [&ran] { ++ran; });
    }
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace quorvel
