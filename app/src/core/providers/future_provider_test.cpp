#include "core/providers/future_provider.h"

#include "core/async/future.h"
#include "core/async/manual_scheduler.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

std::string describe(const AsyncValue<int>& value) {
    const std::string kept = value.valueOrNull() != nullptr ? " (" + std::to_string(*value.valueOrNull()) + ")" : "";
    return value.when([](const int& data) { return "data " + std::to_string(data); },
                      [&](std::exception_ptr) { return "error" + kept; }, [&] { return "loading" + kept; });
}

// Every build asks for a new promise; the test completes them.
class FutureProviderTest : public ::testing::Test {
protected:
    Future<int> nextFuture() {
        promises.emplace_back(std::make_unique<Promise<int>>(scheduler));
        return promises.back()->future();
    }

    std::vector<std::string> record(ProviderContainer& container, const FutureProvider<int>& provider) {
        subscriptions.push_back(container.listen(
            provider, [this](const auto&, const AsyncValue<int>& next) { seen.push_back(describe(next)); },
            FireImmediately::Yes));
        return seen;
    }

    ManualScheduler scheduler;
    std::vector<std::unique_ptr<Promise<int>>> promises;
    std::vector<std::string> seen;
    std::vector<ProviderSubscription> subscriptions;
};

TEST_F(FutureProviderTest, LoadingThenData) {
    const FutureProvider<int> answer("answer", [this](Ref&) { return nextFuture(); });
    ProviderContainer container(scheduler);
    record(container, answer);

    promises[0]->setValue(42);
    EXPECT_TRUE(container.read(answer).isLoading());  // completion arrives through the scheduler
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "data 42"));
    EXPECT_EQ(*container.read(answer).valueOrNull(), 42);
}

TEST_F(FutureProviderTest, LoadingThenError) {
    const FutureProvider<int> answer("answer", [this](Ref&) { return nextFuture(); });
    ProviderContainer container(scheduler);
    record(container, answer);

    promises[0]->setException(std::runtime_error("offline"));
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "error"));
    const AsyncValue<int> value = container.read(answer);
    EXPECT_TRUE(value.hasError());
    EXPECT_THROW(value.requireValue(), std::runtime_error);
}

TEST_F(FutureProviderTest, ReloadKeepsThePreviousValueAndIgnoresTheOldFuture) {
    const StateProvider<int> userId("userId", [](Ref&) { return 1; });
    const FutureProvider<int> profile("profile", [this, &userId](Ref& ref) {
        ref.watch(userId);
        return nextFuture();
    });
    ProviderContainer container(scheduler);
    record(container, profile);
    promises[0]->setValue(10);
    scheduler.runUntilIdle();

    container.read(userId.notifier())->setState(2);  // rebuild: a second future
    container.read(userId.notifier())->setState(3);  // and a third
    promises[1]->setValue(20);                       // too late: ignored
    scheduler.runUntilIdle();
    promises[2]->setValue(30);
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "data 10", "loading (10)", "data 30"));
}

TEST_F(FutureProviderTest, FailedReloadKeepsThePreviousValue) {
    const FutureProvider<int> answer("answer", [this](Ref&) { return nextFuture(); });
    ProviderContainer container(scheduler);
    record(container, answer);
    promises[0]->setValue(1);
    scheduler.runUntilIdle();

    container.invalidate(answer);
    promises[1]->setException(std::runtime_error("offline"));
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "data 1", "loading (1)", "error (1)"));
}

TEST_F(FutureProviderTest, CompletedFutureGivesDataAtOnce) {
    const FutureProvider<int> ready("ready", [this](Ref&) { return makeReadyFuture(scheduler, 5); });
    ProviderContainer container(scheduler);

    EXPECT_EQ(describe(container.read(ready)), "data 5");
}

TEST_F(FutureProviderTest, ExceptionFromTheBuildBecomesAnErrorValue) {
    const FutureProvider<int> broken("broken", [](Ref&) -> Future<int> { throw std::runtime_error("bad input"); });
    ProviderContainer container(scheduler);

    EXPECT_TRUE(container.read(broken).hasError());
    EXPECT_THROW(container.read(broken.future()), std::runtime_error);
}

TEST_F(FutureProviderTest, AnotherAsyncProviderChainsOnFuture) {
    const FutureProvider<int> base("base", [this](Ref&) { return nextFuture(); });
    const FutureProvider<int> doubled("doubled", [&base](Ref& ref) {
        return ref.watch(base.future()).then([](const int& value) { return value * 2; });
    });
    ProviderContainer container(scheduler);
    record(container, doubled);

    promises[0]->setValue(21);
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "data 42"));
}

TEST_F(FutureProviderTest, OverrideWithValue) {
    const FutureProvider<int> answer("answer", [this](Ref&) { return nextFuture(); });
    ProviderContainer container({answer.overrideWithValue(AsyncValue<int>::data(3))}, &scheduler);

    EXPECT_EQ(describe(container.read(answer)), "data 3");
    EXPECT_TRUE(promises.empty());
    EXPECT_THROW(container.read(answer.future()), std::logic_error);
}

TEST_F(FutureProviderTest, AutoDisposedFamilyMemberIgnoresALateCompletion) {
    std::map<int, int> builds;
    const FutureProviderFamily<int, int> item(
        "item",
        [&](Ref&, const int& id) {
            ++builds[id];
            return nextFuture();
        },
        autoDispose());
    ProviderContainer container(scheduler);
    {
        auto subscription = container.listen(item(1), [](const auto&, const auto&) {});
    }
    scheduler.runUntilIdle();
    ASSERT_FALSE(container.exists(item(1)));

    promises[0]->setValue(1);
    scheduler.runUntilIdle();

    EXPECT_FALSE(container.exists(item(1)));
    EXPECT_EQ(builds[1], 1);
}

}  // namespace
}  // namespace quorvel
