#include "core/async/when_all.h"

#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class WhenAllTest : public ::testing::Test {
protected:
    // A future completing with `value` after `after` of virtual time.
    Future<int> later(Scheduler::Duration after, int value) {
        auto promise = std::make_shared<Promise<int>>(scheduler);
        scheduler.postDelayed(after, [promise, value] { promise->setValue(value); });
        return promise->future();
    }

    ManualScheduler scheduler;
};

TEST_F(WhenAllTest, KeepsTheGivenOrderWhateverTheCompletionOrder) {
    Future<std::vector<int>> all = whenAll(std::vector{later(30ms, 1), later(10ms, 2), later(20ms, 3)});
    scheduler.advance(29ms);
    EXPECT_FALSE(all.isReady());
    scheduler.advance(1ms);
    EXPECT_THAT(all.value(), ElementsAre(1, 2, 3));
}

TEST_F(WhenAllTest, FirstFailureFailsTheWholeAtOnce) {
    Promise<int> failing(scheduler);
    Future<std::vector<int>> all = whenAll(std::vector{later(1s, 1), failing.future(), later(2s, 3)});
    scheduler.postDelayed(10ms, [&] { failing.setException(std::runtime_error("second")); });

    scheduler.advance(10ms);
    ASSERT_TRUE(all.hasFailed());
    EXPECT_THROW((void)all.value(), std::runtime_error);
    scheduler.advance(5s);  // the others completing later change nothing
    EXPECT_TRUE(all.hasFailed());
}

TEST_F(WhenAllTest, EmptyListIsReadyAtOnceGivenAScheduler) {
    EXPECT_TRUE(whenAll(scheduler, std::vector<Future<int>>{}).value().empty());
    EXPECT_TRUE(whenAll(scheduler, std::vector<Future<void>>{}).hasValue());
    EXPECT_THROW((void)whenAll(std::vector<Future<int>>{}), std::invalid_argument);
}

TEST_F(WhenAllTest, VoidFutures) {
    Promise<void> a(scheduler);
    Promise<void> b(scheduler);
    Future<void> both = whenAll(std::vector{a.future(), b.future()});
    a.setValue();
    scheduler.runUntilIdle();
    EXPECT_FALSE(both.isReady());
    b.setValue();
    scheduler.runUntilIdle();
    EXPECT_TRUE(both.hasValue());
}

TEST_F(WhenAllTest, HeterogeneousTuple) {
    Promise<std::string> name(scheduler);
    Future<std::tuple<int, std::string, double>> all =
        whenAll(later(5ms, 7), name.future(), makeReadyFuture(scheduler, 2.5));
    scheduler.advance(5ms);
    EXPECT_FALSE(all.isReady());
    name.setValue("x");
    scheduler.runUntilIdle();
    EXPECT_EQ(all.value(), std::make_tuple(7, std::string("x"), 2.5));

    Promise<int> failing(scheduler);
    Promise<int> never(scheduler);
    auto pair = whenAll(failing.future(), never.future());
    failing.setException(std::runtime_error("f"));
    scheduler.runUntilIdle();
    EXPECT_TRUE(pair.hasFailed());
}

}  // namespace
}  // namespace quorvel
