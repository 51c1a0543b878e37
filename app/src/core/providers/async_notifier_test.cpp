#include "core/providers/async_notifier.h"

#include "core/async/future.h"
#include "core/async/manual_scheduler.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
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

// Loads a balance for the watched account; deposit() saves through another future.
class Balance : public AsyncNotifier<int> {
public:
    Balance(std::vector<std::unique_ptr<Promise<int>>>& promises, Scheduler& scheduler,
            const StateProvider<std::string>& account)
        : promises_(promises), scheduler_(scheduler), account_(account) {}

    void deposit(int amount) {
        const int before = state().requireValue();
        setState(AsyncValue<int>::loading().withPreviousValue(state()));
        setState(AsyncValue<int>::data(before + amount));
    }

protected:
    Future<int> build() override {
        ref().watch(account_);
        promises_.emplace_back(std::make_unique<Promise<int>>(scheduler_));
        return promises_.back()->future();
    }

private:
    std::vector<std::unique_ptr<Promise<int>>>& promises_;
    Scheduler& scheduler_;
    const StateProvider<std::string>& account_;
};

class AsyncNotifierTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::vector<std::unique_ptr<Promise<int>>> promises;
    const StateProvider<std::string> account{"account", [](Ref&) { return std::string("main"); }};
    const AsyncNotifierProvider<Balance> balance{
        "balance", [this](Ref&) { return std::make_shared<Balance>(promises, scheduler, account); }};
    std::vector<std::string> seen;
};

TEST_F(AsyncNotifierTest, LoadsThenMethodsChangeTheState) {
    ProviderContainer container(scheduler);
    auto subscription = container.listen(
        balance, [this](const auto&, const AsyncValue<int>& next) { seen.push_back(describe(next)); },
        FireImmediately::Yes);

    promises[0]->setValue(100);
    scheduler.runUntilIdle();
    container.read(balance.notifier())->deposit(5);

    EXPECT_THAT(seen, ElementsAre("loading", "data 100", "loading (100)", "data 105"));
}

TEST_F(AsyncNotifierTest, RebuildIgnoresTheOldNotifiersLateResult) {
    ProviderContainer container(scheduler);
    auto subscription = container.listen(
        balance, [this](const auto&, const AsyncValue<int>& next) { seen.push_back(describe(next)); },
        FireImmediately::Yes);
    promises[0]->setValue(1);
    scheduler.runUntilIdle();

    container.read(account.notifier())->setState("savings");
    container.read(account.notifier())->setState("other");
    promises[1]->setValue(2);
    promises[2]->setValue(3);
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "data 1", "loading (1)", "data 3"));
}

TEST_F(AsyncNotifierTest, FailedLoadIsAnErrorValue) {
    ProviderContainer container(scheduler);
    container.read(balance);

    promises[0]->setException(std::runtime_error("offline"));
    scheduler.runUntilIdle();

    EXPECT_EQ(describe(container.read(balance)), "error");
}

}  // namespace
}  // namespace quorvel
