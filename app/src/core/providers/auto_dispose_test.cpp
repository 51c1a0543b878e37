#include "core/async/manual_scheduler.h"
#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

void ignore(const std::optional<int>&, const int&) {}

// An auto-dispose provider that counts its builds and records its disposals.
struct Tracked {
    explicit Tracked(std::string name, bool keepAlive = false)
        : provider(
              name,
              [this, keepAlive](Ref& ref) {
                  ref.onDispose([this] { ++disposals; });
                  if (keepAlive) {
                      link = ref.keepAlive();
                  }
                  return ++builds;
              },
              autoDispose()) {}

    int builds = 0;
    int disposals = 0;
    KeepAliveLink link;
    Provider<int> provider;
};

class AutoDisposeWithSchedulerTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
};

TEST_F(AutoDisposeWithSchedulerTest, DisposedAfterTheLastListenerLeavesOnceTheSchedulerRuns) {
    Tracked tracked("tracked");
    ProviderContainer container(scheduler);
    auto first = container.listen(tracked.provider, ignore);
    auto second = container.listen(tracked.provider, ignore);

    first.cancel();
    scheduler.runUntilIdle();
    EXPECT_EQ(tracked.disposals, 0);

    second.cancel();
    EXPECT_TRUE(container.exists(tracked.provider));  // posted, not immediate
    scheduler.runUntilIdle();
    EXPECT_EQ(tracked.disposals, 1);
    EXPECT_FALSE(container.exists(tracked.provider));

    EXPECT_EQ(container.read(tracked.provider), 2);  // a fresh state
}

TEST_F(AutoDisposeWithSchedulerTest, ListenerReplacedBeforeTheCheckRunsKeepsTheState) {
    Tracked tracked("tracked");
    ProviderContainer container(scheduler);
    auto subscription = container.listen(tracked.provider, ignore);

    subscription.cancel();
    subscription = container.listen(tracked.provider, ignore);
    scheduler.runUntilIdle();

    EXPECT_EQ(tracked.disposals, 0);
    EXPECT_EQ(tracked.builds, 1);
}

TEST_F(AutoDisposeWithSchedulerTest, ReadWithoutListenersDoesNotKeepItAlive) {
    Tracked tracked("tracked");

    ProviderContainer container(scheduler);
    EXPECT_EQ(container.read(tracked.provider), 1);
    scheduler.runUntilIdle();

    EXPECT_EQ(tracked.disposals, 1);
    EXPECT_FALSE(container.exists(tracked.provider));
}

TEST_F(AutoDisposeWithSchedulerTest, KeepAliveHoldsItUntilTheLinkIsClosed) {
    Tracked tracked("tracked", /*keepAlive=*/true);
    ProviderContainer container(scheduler);
    auto subscription = container.listen(tracked.provider, ignore);

    subscription.cancel();
    scheduler.runUntilIdle();
    EXPECT_EQ(tracked.disposals, 0);
    EXPECT_TRUE(container.exists(tracked.provider));

    tracked.link.close();
    scheduler.runUntilIdle();
    EXPECT_EQ(tracked.disposals, 1);
}

TEST_F(AutoDisposeWithSchedulerTest, DependentKeepsItAliveAndReleasesItWhenItGoes) {
    Tracked dependency("dependency");
    const Provider<int> dependent(
        "dependent", [&](Ref& ref) { return ref.watch(dependency.provider) * 10; }, autoDispose());
    ProviderContainer container(scheduler);
    auto subscription = container.listen(dependent, ignore);
    scheduler.runUntilIdle();
    EXPECT_TRUE(container.exists(dependency.provider));

    subscription.cancel();
    scheduler.runUntilIdle();  // dependent goes, which schedules the dependency's check
    scheduler.runUntilIdle();

    EXPECT_FALSE(container.exists(dependent));
    EXPECT_FALSE(container.exists(dependency.provider));
    EXPECT_EQ(dependency.disposals, 1);
}

TEST_F(AutoDisposeWithSchedulerTest, DependencyDroppedByARebuildIsDisposed) {
    const StateProvider<bool> useExtra("useExtra", [](Ref&) { return true; });
    Tracked extra("extra");
    const Provider<int> total("total", [&](Ref& ref) { return ref.watch(useExtra) ? ref.watch(extra.provider) : 0; });
    ProviderContainer container(scheduler);
    auto subscription = container.listen(total, ignore);

    container.read(useExtra.notifier())->setState(false);
    scheduler.runUntilIdle();

    EXPECT_EQ(extra.disposals, 1);
    EXPECT_FALSE(container.exists(extra.provider));
}

TEST_F(AutoDisposeWithSchedulerTest, KeepAliveLinksAreReleasedByARebuild) {
    bool keep = true;
    int disposals = 0;
    const Provider<int> sometimesKept(
        "sometimesKept",
        [&](Ref& ref) {
            ref.onDispose([&] { ++disposals; });
            if (keep) {
                ref.keepAlive();
            }
            return 0;
        },
        autoDispose());
    ProviderContainer container(scheduler);
    container.read(sometimesKept);
    scheduler.runUntilIdle();
    ASSERT_TRUE(container.exists(sometimesKept));

    keep = false;
    container.invalidate(sometimesKept);
    container.read(sometimesKept);  // rebuild without keepAlive
    scheduler.runUntilIdle();

    EXPECT_FALSE(container.exists(sometimesKept));
    EXPECT_EQ(disposals, 2);  // once for the rebuild, once for the disposal
}

TEST_F(AutoDisposeWithSchedulerTest, ProviderWithoutTheFlagStaysWithoutListeners) {
    int disposals = 0;
    const Provider<int> lasting("lasting", [&](Ref& ref) {
        ref.onDispose([&] { ++disposals; });
        return 1;
    });
    ProviderContainer container(scheduler);
    auto subscription = container.listen(lasting, ignore);

    subscription.cancel();
    scheduler.runAll();

    EXPECT_TRUE(container.exists(lasting));
    EXPECT_EQ(disposals, 0);
}

TEST(AutoDisposeWithoutSchedulerTest, DisposedWhenTheCancellingCallReturns) {
    Tracked tracked("tracked");
    ProviderContainer container;
    auto subscription = container.listen(tracked.provider, ignore);

    subscription.cancel();

    EXPECT_EQ(tracked.disposals, 1);
    EXPECT_FALSE(container.exists(tracked.provider));
}

TEST(AutoDisposeWithoutSchedulerTest, DestroyedSubscriptionDisposes) {
    Tracked tracked("tracked");
    ProviderContainer container;
    { auto subscription = container.listen(tracked.provider, ignore); }
    EXPECT_EQ(tracked.disposals, 1);
}

TEST(AutoDisposeWithoutSchedulerTest, ReadInsideABuildSurvivesUntilTheOutermostCallEnds) {
    Tracked inner("inner");
    std::vector<std::string> events;
    const Provider<int> outer("outer", [&](Ref& ref) {
        const int value = ref.read(inner.provider);
        events.push_back("inner disposed during build: " + std::to_string(inner.disposals));
        return value;
    });
    ProviderContainer container;

    container.read(outer);

    EXPECT_THAT(events, ElementsAre("inner disposed during build: 0"));
    EXPECT_EQ(inner.disposals, 1);
}

}  // namespace
}  // namespace quorvel
