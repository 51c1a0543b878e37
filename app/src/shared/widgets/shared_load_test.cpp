#include "shared/widgets/shared_load.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/manual_scheduler.h"

namespace quorvel::widgets {
namespace {

class SharedLoadTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  int starts = 0;
  std::optional<Promise<int>> promise;
  SharedLoad<int> load{[this] {
    ++starts;
    promise.emplace(scheduler);
    return promise->future();
  }};
};

TEST_F(SharedLoadTest, ConcurrentRequestsShareOneLoad) {
  auto first = load.get();
  auto second = load.get();
  EXPECT_EQ(starts, 1);
  promise->setValue(7);
  scheduler.runUntilIdle();
  EXPECT_EQ(first.value(), 7);
  EXPECT_EQ(second.value(), 7);
  EXPECT_EQ(load.get().value(), 7);
  EXPECT_EQ(starts, 1);
}

TEST_F(SharedLoadTest, FailureIsPassedOnAndTheNextRequestStartsAgain) {
  auto first = load.get();
  promise->setException(std::runtime_error("undecodable"));
  scheduler.runUntilIdle();
  EXPECT_TRUE(first.hasFailed());
  EXPECT_FALSE(load.hasStarted());
  auto retry = load.get();
  EXPECT_EQ(starts, 2);
  promise->setValue(3);
  scheduler.runUntilIdle();
  EXPECT_EQ(retry.value(), 3);
}

}  // namespace
}  // namespace quorvel::widgets
