#include "core/async/one_shot_signal.h"

#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

TEST(OneShotSignalTest, FiresOnceAndLateListenersStillGetTheValue) {
    ManualScheduler scheduler;
    OneShotSignal<std::string> ready(scheduler);
    std::vector<std::string> log;
    ready.listen([&](const std::string& v) { log.push_back("early:" + v); });

    EXPECT_TRUE(ready.fire("first"));
    EXPECT_TRUE(ready.hasFired());
    EXPECT_FALSE(ready.fire("second"));
    EXPECT_TRUE(log.empty());  // delivery is posted

    ready.listen([&](const std::string& v) { log.push_back("late:" + v); });
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("early:first", "late:first"));
    EXPECT_EQ(ready.future().value(), "first");
}

TEST(OneShotSignalTest, VoidSignal) {
    ManualScheduler scheduler;
    OneShotSignal<> shown(scheduler);
    int calls = 0;
    shown.listen([&] { ++calls; });
    EXPECT_FALSE(shown.future().isReady());
    EXPECT_TRUE(shown.fire());
    EXPECT_FALSE(shown.fire());
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST(OneShotSignalTest, DroppedBeforeFiringBreaksTheFutureAndSkipsListeners) {
    ManualScheduler scheduler;
    std::optional<Future<int>> future;
    int calls = 0;
    {
        OneShotSignal<int> signal(scheduler);
        signal.listen([&](int) { ++calls; });
        future = signal.future();
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_THROW((void)future->value(), BrokenPromise);
}

}  // namespace
}  // namespace quorvel
