#include "core/providers/provider_container.h"

#include "core/providers/provider.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records (previous, next) pairs handed to a listener.
template <class T>
struct Changes {
    std::vector<std::pair<std::optional<T>, T>> seen;
    ListenCallback<T> callback() {
        return [this](const std::optional<T>& previous, const T& next) { seen.emplace_back(previous, next); };
    }
};

TEST(ProviderContainerTest, ReadBuildsOnceAndCaches) {
    int builds = 0;
    const Provider<int> answer("answer", [&](Ref&) { return ++builds * 42; });
    ProviderContainer container;

    EXPECT_FALSE(container.exists(answer));
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(container.exists(answer));
}

TEST(ProviderContainerTest, CopiesOfAProviderAreTheSameProvider) {
    int builds = 0;
    const Provider<int> original("original", [&](Ref&) { return ++builds; });
    const Provider<int> copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
    ProviderContainer container;

    EXPECT_EQ(container.read(original), 1);
    EXPECT_EQ(container.read(copy), 1);
    EXPECT_EQ(builds, 1);
}

TEST(ProviderContainerTest, EachContainerHasItsOwnState) {
    int builds = 0;
    const Provider<int> counter("counter", [&](Ref&) { return ++builds; });
    ProviderContainer first;
    ProviderContainer second;

    EXPECT_EQ(first.read(counter), 1);
    EXPECT_EQ(second.read(counter), 2);
}

TEST(ProviderContainerTest, WatchRebuildsDependentAndNotifiesWithPreviousAndNext) {
    const StateProvider<int> source("source", [](Ref&) { return 1; });
    int doubledBuilds = 0;
    const Provider<int> doubled("doubled", [&](Ref& ref) {
        ++doubledBuilds;
        return ref.watch(source) * 2;
    });
    ProviderContainer container;
    Changes<int> changes;
    auto subscription = container.listen(doubled, changes.callback());

    container.read(source.notifier())->setState(5);

    ASSERT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(changes.seen[0].first, std::optional<int>(2));
    EXPECT_EQ(changes.seen[0].second, 10);
    EXPECT_EQ(doubledBuilds, 2);
}

TEST(ProviderContainerTest, DependentWithoutListenersRebuildsLazilyOnNextRead) {
    const StateProvider<int> source("source", [](Ref&) { return 1; });
    int builds = 0;
    const Provider<int> plusOne("plusOne", [&](Ref& ref) {
        ++builds;
        return ref.watch(source) + 1;
    });
    ProviderContainer container;
    EXPECT_EQ(container.read(plusOne), 2);

    container.read(source.notifier())->setState(10);
    container.read(source.notifier())->setState(20);
    EXPECT_EQ(builds, 1);

    EXPECT_EQ(container.read(plusOne), 21);
    EXPECT_EQ(builds, 2);
}

TEST(ProviderContainerTest, UnchangedRebuildDoesNotRebuildFurtherDependents) {
    const StateProvider<int> source("source", [](Ref&) { return 1; });
    const Provider<bool> isPositive("isPositive", [&](Ref& ref) { return ref.watch(source) > 0; });
    int labelBuilds = 0;
    const Provider<std::string> label("label", [&](Ref& ref) {
        ++labelBuilds;
        return std::string(ref.watch(isPositive) ? "positive" : "not positive");
    });
    ProviderContainer container;
    Changes<std::string> changes;
    auto subscription = container.listen(label, changes.callback());

    container.read(source.notifier())->setState(7);  // still positive
    EXPECT_EQ(labelBuilds, 1);
    EXPECT_TRUE(changes.seen.empty());

    container.read(source.notifier())->setState(-1);
    EXPECT_EQ(labelBuilds, 2);
    ASSERT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(changes.seen[0].second, "not positive");
}

TEST(ProviderContainerTest, DiamondSeesAConsistentGraph) {
    // top is watched directly and through `left`; it must never combine a new top with an old left.
    const StateProvider<int> top("top", [](Ref&) { return 1; });
    const Provider<int> left("left", [&](Ref& ref) { return ref.watch(top) * 10; });
    std::vector<std::pair<int, int>> combinations;
    const Provider<int> bottom("bottom", [&](Ref& ref) {
        const int leftValue = ref.watch(left);
        const int topValue = ref.watch(top);
        combinations.emplace_back(leftValue, topValue);
        return leftValue + topValue;
    });
    ProviderContainer container;
    auto subscription = container.listen(bottom, [](const std::optional<int>&, const int&) {});

    container.read(top.notifier())->setState(2);

    EXPECT_THAT(combinations, ElementsAre(std::pair(10, 1), std::pair(20, 2)));
    EXPECT_EQ(container.read(bottom), 22);
}

TEST(ProviderContainerTest, ListenFireImmediatelyCallsWithoutPrevious) {
    const Provider<int> seven("seven", [](Ref&) { return 7; });
    ProviderContainer container;
    Changes<int> changes;

    auto subscription = container.listen(seven, changes.callback(), FireImmediately::Yes);

    ASSERT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(changes.seen[0].first, std::nullopt);
    EXPECT_EQ(changes.seen[0].second, 7);
}

TEST(ProviderContainerTest, CancelledSubscriptionIsNotCalled) {
    const StateProvider<int> source("source", [](Ref&) { return 0; });
    ProviderContainer container;
    Changes<int> changes;
    auto subscription = container.listen(source, changes.callback());

    subscription.cancel();
    container.read(source.notifier())->setState(1);

    EXPECT_FALSE(subscription.isActive());
    EXPECT_TRUE(changes.seen.empty());
}

TEST(ProviderContainerTest, ListenerCancelledByAnotherDuringTheSameChangeIsNotCalled) {
    const StateProvider<int> source("source", [](Ref&) { return 0; });
    ProviderContainer container;
    ProviderSubscription second;
    int secondCalls = 0;
    auto first = container.listen(source, [&](const auto&, const auto&) { second.cancel(); });
    second = container.listen(source, [&](const auto&, const auto&) { ++secondCalls; });

    container.read(source.notifier())->setState(1);

    EXPECT_EQ(secondCalls, 0);
}

TEST(ProviderContainerTest, ChangeMadeByAListenerIsPropagatedBeforeTheCallReturns) {
    const StateProvider<int> celsius("celsius", [](Ref&) { return 0; });
    const StateProvider<int> mirrored("mirrored", [](Ref&) { return 0; });
    const Provider<int> fahrenheit("fahrenheit", [&](Ref& ref) { return ref.watch(mirrored) * 9 / 5 + 32; });
    ProviderContainer container;
    auto mirror = container.listen(celsius, [&](const auto&, const int& next) {
        container.read(mirrored.notifier())->setState(next);
    });
    Changes<int> changes;
    auto display = container.listen(fahrenheit, changes.callback());

    container.read(celsius.notifier())->setState(100);

    ASSERT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(changes.seen[0].second, 212);
}

TEST(ProviderContainerTest, InvalidateRebuildsListenedProviderAtOnceAndOthersOnRead) {
    int listenedBuilds = 0;
    int lazyBuilds = 0;
    const Provider<int> listened("listened", [&](Ref&) { return ++listenedBuilds; });
    const Provider<int> lazy("lazy", [&](Ref&) { return ++lazyBuilds; });
    ProviderContainer container;
    Changes<int> changes;
    auto subscription = container.listen(listened, changes.callback());
    container.read(lazy);

    container.invalidate(listened);
    container.invalidate(lazy);

    EXPECT_EQ(listenedBuilds, 2);
    ASSERT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(changes.seen[0], std::pair(std::optional<int>(1), 2));
    EXPECT_EQ(lazyBuilds, 1);
    EXPECT_EQ(container.read(lazy), 2);
}

TEST(ProviderContainerTest, InvalidateRunsDisposeCallbacksBeforeTheRebuild) {
    std::vector<std::string> events;
    int builds = 0;
    const Provider<int> resource("resource", [&](Ref& ref) {
        const int build = ++builds;
        events.push_back("build " + std::to_string(build));
        ref.onDispose([&events, build] { events.push_back("dispose " + std::to_string(build)); });
        return build;
    });
    ProviderContainer container;
    container.read(resource);

    EXPECT_EQ(container.refresh(resource), 2);
    EXPECT_THAT(events, ElementsAre("build 1", "dispose 1", "build 2"));
}

TEST(ProviderContainerTest, InvalidateSelfFromOutsideTheBuildRebuilds) {
    std::function<void()> invalidate;
    int builds = 0;
    const Provider<int> ticking("ticking", [&](Ref& ref) {
        invalidate = [ref] { ref.invalidateSelf(); };
        return ++builds;
    });
    ProviderContainer container;
    Changes<int> changes;
    auto subscription = container.listen(ticking, changes.callback());

    invalidate();

    ASSERT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(changes.seen[0].second, 2);
}

TEST(ProviderContainerTest, InvalidateSelfWhileBuildingIsRejected) {
    const Provider<int> restless("restless", [](Ref& ref) {
        ref.invalidateSelf();
        return 0;
    });
    ProviderContainer container;

    EXPECT_THROW(container.read(restless), std::logic_error);
}

TEST(ProviderContainerTest, RefListenFollowsAnotherProviderUntilRebuild) {
    const StateProvider<int> source("source", [](Ref&) { return 0; });
    const StateProvider<int> generation("generation", [](Ref&) { return 0; });
    std::vector<int> heard;
    const Provider<int> observer("observer", [&](Ref& ref) {
        ref.listen(source, [&heard](const std::optional<int>&, const int& next) { heard.push_back(next); });
        return ref.watch(generation);
    });
    ProviderContainer container;
    auto keepObserver = container.listen(observer, [](const std::optional<int>&, const int&) {});

    container.read(source.notifier())->setState(1);
    container.read(generation.notifier())->setState(1);  // rebuild: old listener goes, a new one comes
    container.read(source.notifier())->setState(2);

    EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST(ProviderContainerTest, RefReadDoesNotCreateADependency) {
    const StateProvider<int> source("source", [](Ref&) { return 1; });
    int builds = 0;
    const Provider<int> snapshot("snapshot", [&](Ref& ref) {
        ++builds;
        return ref.read(source);
    });
    ProviderContainer container;
    auto subscription = container.listen(snapshot, [](const std::optional<int>&, const int&) {});

    container.read(source.notifier())->setState(2);

    EXPECT_EQ(builds, 1);
    EXPECT_EQ(container.read(snapshot), 1);
}

TEST(ProviderContainerTest, WatchOutsideTheBuildIsRejected) {
    const Provider<int> one("one", [](Ref&) { return 1; });
    std::optional<Ref> kept;
    const Provider<int> keeper("keeper", [&](Ref& ref) {
        kept = ref;
        return 0;
    });
    ProviderContainer container;
    container.read(keeper);

    EXPECT_THROW(kept->watch(one), std::logic_error);
    EXPECT_EQ(kept->read(one), 1);
}

TEST(ProviderContainerTest, BuildErrorIsStoredAndRethrownOnEveryRead) {
    int builds = 0;
    const Provider<int> broken("broken", [&](Ref&) -> int {
        ++builds;
        throw std::runtime_error("no config");
    });
    const Provider<int> dependent("dependent", [&](Ref& ref) { return ref.watch(broken) + 1; });
    ProviderContainer container;

    EXPECT_THROW(container.read(broken), std::runtime_error);
    EXPECT_THROW(container.read(broken), std::runtime_error);
    EXPECT_THROW(container.read(dependent), std::runtime_error);
    EXPECT_EQ(builds, 1);
}

TEST(ProviderContainerTest, DependentRecoversWhenItsDependencyDoes) {
    const StateProvider<bool> fail("fail", [](Ref&) { return true; });
    const Provider<int> flaky("flaky", [&](Ref& ref) -> int {
        if (ref.watch(fail)) {
            throw std::runtime_error("down");
        }
        return 1;
    });
    const Provider<int> dependent("dependent", [&](Ref& ref) { return ref.watch(flaky) + 1; });
    ProviderContainer container;
    std::vector<std::string> events;
    auto subscription = container.listen(
        dependent, [&](const std::optional<int>&, const int& next) { events.push_back(std::to_string(next)); },
        FireImmediately::Yes, [&](std::exception_ptr) { events.emplace_back("error"); });

    container.read(fail.notifier())->setState(false);
    container.read(fail.notifier())->setState(true);

    EXPECT_THAT(events, ElementsAre("error", "2", "error"));
}

// Not a constant: the providers refer to each other, which a real cycle always does somehow.
struct CycleProviders {
    std::unique_ptr<Provider<int>> first;
    std::unique_ptr<Provider<int>> second;
    std::unique_ptr<Provider<int>> third;
};

TEST(ProviderContainerTest, DependencyCycleIsReportedWithTheProviderNames) {
    CycleProviders cycle;
    cycle.first = std::make_unique<Provider<int>>("first", [&](Ref& ref) { return ref.watch(*cycle.second); });
    cycle.second = std::make_unique<Provider<int>>("second", [&](Ref& ref) { return ref.watch(*cycle.third); });
    cycle.third = std::make_unique<Provider<int>>("third", [&](Ref& ref) { return ref.watch(*cycle.first); });
    ProviderContainer container;

    try {
        container.read(*cycle.first);
        FAIL() << "expected a cycle error";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("first -> second -> third -> first"));
    }
}

TEST(ProviderContainerTest, ProviderReadingItselfIsACycle) {
    std::unique_ptr<Provider<int>> self;
    self = std::make_unique<Provider<int>>("self", [&](Ref& ref) { return ref.read(*self) + 1; });
    ProviderContainer container;

    EXPECT_THROW(container.read(*self), std::logic_error);
}

TEST(ProviderContainerTest, DisposeRunsCallbacksDependentsFirstThenLatestFirst) {
    std::vector<std::string> disposed;
    auto tracked = [&disposed](std::string name, std::function<int(Ref&)> body) {
        return Provider<int>(name, [&disposed, name, body = std::move(body)](Ref& ref) {
            ref.onDispose([&disposed, name] { disposed.push_back(name); });
            return body(ref);
        });
    };
    const auto base = tracked("base", [](Ref&) { return 1; });
    // user is created before base (its build asks for base) but depends on it.
    const auto user = tracked("user", [&](Ref& ref) { return ref.watch(base) + 1; });
    const auto later = tracked("later", [](Ref&) { return 3; });
    ProviderContainer container;
    container.read(user);
    container.read(later);

    container.dispose();

    EXPECT_THAT(disposed, ElementsAre("later", "user", "base"));
    EXPECT_TRUE(container.isDisposed());
    EXPECT_THROW(container.read(base), std::logic_error);
    EXPECT_NO_THROW(container.dispose());
}

TEST(ProviderContainerTest, SubscriptionAndRefOutliveTheContainerSafely) {
    std::optional<Ref> kept;
    const Provider<int> keeper("keeper", [&](Ref& ref) {
        kept = ref;
        return 0;
    });
    ProviderSubscription subscription;
    {
        ProviderContainer container;
        subscription = container.listen(keeper, [](const std::optional<int>&, const int&) {});
    }
    EXPECT_FALSE(subscription.isActive());
    EXPECT_NO_THROW(subscription.cancel());
    EXPECT_FALSE(kept->mounted());
    EXPECT_THROW(kept->read(keeper), std::logic_error);
}

TEST(ProviderContainerTest, ListenerExceptionReachesTheCallerAfterOtherListenersRan) {
    const StateProvider<int> source("source", [](Ref&) { return 0; });
    ProviderContainer container;
    auto throwing = container.listen(
        source, [](const std::optional<int>&, const int&) { throw std::runtime_error("listener failed"); });
    Changes<int> changes;
    auto recording = container.listen(source, changes.callback());

    EXPECT_THROW(container.read(source.notifier())->setState(1), std::runtime_error);
    EXPECT_EQ(changes.seen.size(), 1U);
    EXPECT_EQ(container.read(source), 1);
}

}  // namespace
}  // namespace quorvel
