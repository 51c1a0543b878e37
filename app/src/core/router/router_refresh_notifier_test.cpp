#include "core/router/router_refresh_notifier.h"

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"

namespace quorvel::router {
namespace {

TEST(RouterRefreshNotifierTest, SeveralNotifiesBeforeDeliveryCauseOneNotification) {
    ManualScheduler scheduler;
    RouterRefreshNotifier notifier(scheduler);
    int notified = 0;
    Subscription listener = notifier.addListener([&] { ++notified; });

    notifier.notify();
    notifier.notify();
    notifier.notify();
    EXPECT_TRUE(notifier.pending());
    EXPECT_EQ(notified, 0);  // never inside notify()
    scheduler.runUntilIdle();
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(notifier.pending());

    notifier.notify();
    scheduler.runUntilIdle();
    EXPECT_EQ(notified, 2);
}

TEST(RouterRefreshNotifierTest, NotifyDuringDeliverySchedulesAnother) {
    ManualScheduler scheduler;
    RouterRefreshNotifier notifier(scheduler);
    int notified = 0;
    Subscription listener = notifier.addListener([&] {
        if (++notified == 1) {
            notifier.notify();
        }
    });
    notifier.notify();
    scheduler.runUntilIdle();
    EXPECT_EQ(notified, 2);
}

TEST(RouterRefreshNotifierTest, DisposedNotifierDeliversNothing) {
    ManualScheduler scheduler;
    RouterRefreshNotifier notifier(scheduler);
    int notified = 0;
    Subscription listener = notifier.addListener([&] { ++notified; });
    notifier.notify();
    notifier.dispose();
    scheduler.runUntilIdle();
    EXPECT_EQ(notified, 0);
    notifier.notify();
    EXPECT_FALSE(notifier.pending());
    EXPECT_TRUE(notifier.disposed());
    listener.cancel();
}

TEST(RouterRefreshNotifierTest, DeliveryAfterTheNotifierIsGoneIsHarmless) {
    ManualScheduler scheduler;
    int notified = 0;
    {
        RouterRefreshNotifier notifier(scheduler);
        notifier.addListener([&] { ++notified; }).detach();
        notifier.notify();
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace quorvel::router
