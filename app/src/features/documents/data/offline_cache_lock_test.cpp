#include "features/documents/data/offline_cache_lock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"

namespace quorvel::documents {
namespace {

TEST(OfflineCacheLockTest, HoldersRunOneAtATimeInTheOrderTheyAsked) {
    ManualScheduler scheduler;
    OfflineCacheLock lock;
    EXPECT_FALSE(lock.isHeld());

    std::vector<std::string> ran;
    OfflineCacheLock::Turn first = lock.take(scheduler);
    OfflineCacheLock::Turn second = lock.take(scheduler);
    OfflineCacheLock::Turn third = lock.take(scheduler);
    first.ready.then([&] { ran.push_back("first"); });
    second.ready.then([&] { ran.push_back("second"); });
    third.ready.then([&] { ran.push_back("third"); });

    scheduler.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>({"first"}));
    EXPECT_TRUE(lock.isHeld());

    first.release.complete();
    scheduler.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>({"first", "second"}));

    {
        // Dropping the release (as an action that failed does) hands the lock on too.
        OfflineCacheLock::Release dropped = std::move(second.release);
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>({"first", "second", "third"}));

    third.release.complete();
    third.release.complete();
    EXPECT_FALSE(lock.isHeld());
}

TEST(OfflineCacheLockTest, AHolderThatAsksAgainWaitsForItself) {
    ManualScheduler scheduler;
    OfflineCacheLock lock;
    OfflineCacheLock::Turn outer = lock.take(scheduler);
    OfflineCacheLock::Turn inner = lock.take(scheduler);
    scheduler.runUntilIdle();
    EXPECT_TRUE(outer.ready.isReady());
    EXPECT_FALSE(inner.ready.isReady());
    outer.release.complete();
    scheduler.runUntilIdle();
    EXPECT_TRUE(inner.ready.isReady());
}

}  // namespace
}  // namespace quorvel::documents
