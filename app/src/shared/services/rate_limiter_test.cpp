#include "shared/services/rate_limiter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RateLimiterTest : public ::testing::Test {
protected:
    RateLimiter makeLimiter(int maxRequests) {
        return RateLimiter(clock_, maxRequests, RateLimiter::kDefaultWindow,
                           [this](std::string_view line) { traces_.emplace_back(line); });
    }

    ManualScheduler clock_;
    std::vector<std::string> traces_;
};

TEST_F(RateLimiterTest, WeightedBurstIsRefusedWhenItWouldExceedTheMaximum) {
    auto limiter = makeLimiter(10);
    EXPECT_TRUE(limiter.allowWeightedRequest(4));
    EXPECT_TRUE(limiter.allowWeightedRequest(4));
    EXPECT_FALSE(limiter.allowWeightedRequest(4));
    EXPECT_EQ(limiter.remainingRequests(), 2);
    EXPECT_THAT(traces_, ElementsAre("Rate limit reached: 8+4 > 10"));
    // The refusal recorded nothing, so a smaller request still fits.
    EXPECT_TRUE(limiter.allowWeightedRequest(2));
    EXPECT_EQ(limiter.remainingRequests(), 0);
    EXPECT_FALSE(limiter.allowWeightedRequest(1));
    EXPECT_FALSE(limiter.allowWeightedRequest(11));
}

TEST_F(RateLimiterTest, WeightsOfZeroOrLessPassWithoutCounting) {
    auto limiter = makeLimiter(1);
    EXPECT_TRUE(limiter.allowWeightedRequest(1));
    EXPECT_TRUE(limiter.allowWeightedRequest(0));
    EXPECT_TRUE(limiter.allowWeightedRequest(-3));
    EXPECT_EQ(limiter.remainingRequests(), 0);
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(RateLimiterTest, UnitsLeaveTheWindowAfterExactlyOneWindow) {
    auto limiter = makeLimiter(10);
    ASSERT_TRUE(limiter.allowWeightedRequest(10));
    clock_.advance(59s);
    EXPECT_FALSE(limiter.allowWeightedRequest(1));
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::optional<RateLimiter::Duration>(1s));
    clock_.advance(1s);
    // Exactly one window old: still counted, but its moment to leave is now, not later.
    EXPECT_EQ(limiter.remainingRequests(), 0);
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::nullopt);
    clock_.advance(1ns);
    EXPECT_EQ(limiter.remainingRequests(), 10);
    EXPECT_TRUE(limiter.allowWeightedRequest(10));
}

TEST_F(RateLimiterTest, WaitingTimeCountsDownFromTheOldestUnit) {
    auto limiter = makeLimiter(10);
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::nullopt);
    ASSERT_TRUE(limiter.allowWeightedRequest(5));
    clock_.advance(30s);
    // Units remain: no waiting time.
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::nullopt);
    ASSERT_TRUE(limiter.allowWeightedRequest(5));
    clock_.advance(10s);
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::optional<RateLimiter::Duration>(20s));
    clock_.advance(15s);
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::optional<RateLimiter::Duration>(5s));
    clock_.advance(5s + 1ms);
    // The first five left; the window is no longer full.
    EXPECT_EQ(limiter.remainingRequests(), 5);
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::nullopt);
    clock_.advance(60s);
    EXPECT_EQ(limiter.remainingRequests(), 10);
}

TEST_F(RateLimiterTest, ZeroMaximumRefusesEveryUnit) {
    auto limiter = makeLimiter(0);
    EXPECT_FALSE(limiter.allowWeightedRequest(1));
    EXPECT_EQ(limiter.remainingRequests(), 0);
    EXPECT_EQ(limiter.timeUntilNextRequest(), std::nullopt);
    EXPECT_THAT(traces_, ElementsAre("Rate limit reached: 0+1 > 0"));
}

TEST_F(RateLimiterTest, RefusesANegativeMaximumOrWindow) {
    EXPECT_THROW(RateLimiter(clock_, -1), std::invalid_argument);
    EXPECT_THROW(RateLimiter(clock_, 1, -1s), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
