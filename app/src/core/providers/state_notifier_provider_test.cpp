#include "core/providers/notifier_provider.h"

#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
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

struct Filter {
    std::string text;
    bool onlyFavourites = false;
    friend bool operator==(const Filter&, const Filter&) = default;
};

class FilterNotifier : public StateNotifier<Filter> {
public:
    FilterNotifier() : StateNotifier(Filter{}) {}
    void search(std::string text) { setState(Filter{std::move(text), state().onlyFavourites}); }
    void toggleFavourites() { setState(Filter{state().text, !state().onlyFavourites}); }
};

class StateNotifierProviderTest : public ::testing::Test {
protected:
    int notifiersCreated = 0;
    const StateNotifierProvider<FilterNotifier> filterProvider{"filterProvider", [this](Ref&) {
                                                                   ++notifiersCreated;
                                                                   return std::make_shared<FilterNotifier>();
                                                               }};
};

TEST_F(StateNotifierProviderTest, StateChangesReachListenersWithPreviousAndNext) {
    ProviderContainer container;
    std::vector<std::string> texts;
    auto subscription =
        container.listen(filterProvider, [&](const std::optional<Filter>& previous, const Filter& next) {
            texts.push_back(previous->text + " -> " + next.text);
        });

    container.read(filterProvider.notifier())->search("tax");
    container.read(filterProvider.notifier())->search("taxes");

    EXPECT_THAT(texts, ElementsAre(" -> tax", "tax -> taxes"));
    EXPECT_EQ(container.read(filterProvider).text, "taxes");
}

TEST_F(StateNotifierProviderTest, EqualStateDoesNotNotify) {
    ProviderContainer container;
    int notifications = 0;
    int dependentBuilds = 0;
    const Provider<std::string> query("query", [&](Ref& ref) {
        ++dependentBuilds;
        return ref.watch(filterProvider).text;
    });
    auto subscription = container.listen(filterProvider, [&](const auto&, const auto&) { ++notifications; });
    auto dependent = container.listen(query, [](const auto&, const auto&) {});

    container.read(filterProvider.notifier())->search("");

    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(dependentBuilds, 1);
}

TEST_F(StateNotifierProviderTest, WatchingTheNotifierDoesNotRebuildOnStateChanges) {
    ProviderContainer container;
    int builds = 0;
    const Provider<std::shared_ptr<FilterNotifier>> actions("actions", [&](Ref& ref) {
        ++builds;
        return ref.watch(filterProvider.notifier());
    });
    int notifierNotifications = 0;
    auto listener =
        container.listen(filterProvider.notifier(), [&](const auto&, const auto&) { ++notifierNotifications; });
    auto keepActions = container.listen(actions, [](const auto&, const auto&) {});

    container.read(actions)->toggleFavourites();

    EXPECT_TRUE(container.read(filterProvider).onlyFavourites);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(notifierNotifications, 0);
    EXPECT_EQ(notifiersCreated, 1);
}

TEST_F(StateNotifierProviderTest, NotifierIsUnmountedWhenTheProviderIsDisposedOrRebuilt) {
    auto container = std::make_unique<ProviderContainer>();
    auto first = container->read(filterProvider.notifier());
    container->invalidate(filterProvider);
    auto second = container->read(filterProvider.notifier());

    EXPECT_NE(first, second);
    EXPECT_FALSE(first->mounted());
    EXPECT_THROW(first->search("late"), std::logic_error);
    EXPECT_TRUE(second->mounted());

    container.reset();
    EXPECT_FALSE(second->mounted());
}

TEST_F(StateNotifierProviderTest, OverrideWithAFakeNotifier) {
    class PresetFilter : public FilterNotifier {
    public:
        PresetFilter() { search("preset"); }
    };
    ProviderContainer container({filterProvider.overrideWith(
        [](Ref&) -> std::shared_ptr<FilterNotifier> { return std::make_shared<PresetFilter>(); })});

    EXPECT_EQ(container.read(filterProvider).text, "preset");
    EXPECT_EQ(notifiersCreated, 0);
}

TEST(StateProviderTest, SetAndUpdateThroughTheController) {
    const StateProvider<int> counter("counter", [](Ref&) { return 0; });
    ProviderContainer container;
    std::vector<int> seen;
    auto subscription = container.listen(counter, [&](const auto&, const int& next) { seen.push_back(next); });

    container.read(counter.notifier())->setState(5);
    container.read(counter.notifier())->update([](int value) { return value * 2; });
    container.read(counter.notifier())->setState(10);  // unchanged

    EXPECT_THAT(seen, ElementsAre(5, 10));
}

TEST(StateProviderTest, InitialValueFollowsWhatItWatches) {
    const StateProvider<std::string> account("account", [](Ref&) { return std::string("ann"); });
    const StateProvider<int> page("page", [&](Ref& ref) {
        ref.watch(account);  // a new account starts again at the first page
        return 1;
    });
    ProviderContainer container;
    container.read(page.notifier())->setState(4);

    container.read(account.notifier())->setState("bob");

    EXPECT_EQ(container.read(page), 1);
}

class Greeting : public Notifier<std::string> {
public:
    explicit Greeting(const Provider<std::string>* name) : name_(name) {}
    void shout() { setState(state() + "!"); }

protected:
    std::string build() override { return "hello " + ref().watch(*name_); }

private:
    const Provider<std::string>* name_;
};

TEST(NotifierProviderTest, BuildWatchesAndMethodsChangeTheState) {
    const StateProvider<std::string> nameState("nameState", [](Ref&) { return std::string("ann"); });
    const Provider<std::string> name("name", [&](Ref& ref) { return ref.watch(nameState); });
    const NotifierProvider<Greeting> greeting("greeting", [&](Ref&) { return std::make_shared<Greeting>(&name); });
    ProviderContainer container;
    std::vector<std::string> seen;
    auto subscription = container.listen(
        greeting, [&](const auto&, const std::string& next) { seen.push_back(next); }, FireImmediately::Yes);

    container.read(greeting.notifier())->shout();
    container.read(nameState.notifier())->setState("bob");

    EXPECT_THAT(seen, ElementsAre("hello ann", "hello ann!", "hello bob"));
}

class Counter : public Notifier<int> {
public:
    void increment() { setState(state() + 1); }

protected:
    int build() override { return 0; }
};

TEST(NotifierProviderTest, DefaultConstructedNotifierAndItsFamily) {
    const NotifierProvider<Counter> counter("counter");
    const NotifierProviderFamily<Counter, std::string> perUser(
        "perUser", [](Ref&, const std::string&) { return std::make_shared<Counter>(); });
    ProviderContainer container;

    container.read(counter.notifier())->increment();
    container.read(perUser("ann").notifier())->increment();
    container.read(perUser("ann").notifier())->increment();

    EXPECT_EQ(container.read(counter), 1);
    EXPECT_EQ(container.read(perUser("ann")), 2);
    EXPECT_EQ(container.read(perUser("bob")), 0);
}

TEST(NotifierProviderTest, NotifierThatFailsToBuildStoresTheError) {
    class Broken : public Notifier<int> {
    protected:
        int build() override { throw std::runtime_error("no data"); }
    };
    const NotifierProvider<Broken> broken("broken");
    ProviderContainer container;

    EXPECT_THROW(container.read(broken), std::runtime_error);
    EXPECT_THROW(container.read(broken.notifier()), std::runtime_error);
}

}  // namespace
}  // namespace quorvel
