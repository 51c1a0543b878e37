#include "core/providers/stream_provider.h"

#include "core/async/manual_scheduler.h"
#include "core/async/stream.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

std::string describe(const AsyncValue<std::string>& value) {
    const std::string kept = value.valueOrNull() != nullptr ? " (" + *value.valueOrNull() + ")" : "";
    return value.when([](const std::string& data) { return "data " + data; },
                      [&](std::exception_ptr) { return "error" + kept; }, [&] { return "loading" + kept; });
}

class StreamProviderTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    StreamController<std::string> messages{scheduler};
    StreamController<std::string> otherMessages{scheduler};
    std::vector<std::string> seen;
};

TEST_F(StreamProviderTest, FollowsDataAndErrorEvents) {
    const StreamProvider<std::string> latest("latest", [this](Ref&) { return messages.stream(); });
    ProviderContainer container(scheduler);
    auto subscription = container.listen(
        latest, [this](const auto&, const AsyncValue<std::string>& next) { seen.push_back(describe(next)); },
        FireImmediately::Yes);

    messages.add("hi");
    messages.add("there");
    scheduler.runUntilIdle();
    messages.addError(std::make_exception_ptr(std::runtime_error("dropped")));
    messages.add("again");
    messages.close();
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("loading", "data hi", "data there", "error (there)", "data again"));
    EXPECT_EQ(describe(container.read(latest)), "data again");
}

TEST_F(StreamProviderTest, DisposalStopsListeningToTheStream) {
    const StreamProvider<std::string> latest(
        "latest", [this](Ref&) { return messages.stream(); }, autoDispose());
    ProviderContainer container(scheduler);
    auto subscription = container.listen(latest, [](const auto&, const auto&) {});
    ASSERT_TRUE(messages.hasListeners());

    subscription.cancel();
    scheduler.runUntilIdle();

    EXPECT_FALSE(messages.hasListeners());
}

TEST_F(StreamProviderTest, RebuildSwitchesToTheNewStream) {
    const StateProvider<bool> useOther("useOther", [](Ref&) { return false; });
    const StreamProvider<std::string> latest(
        "latest", [&](Ref& ref) { return ref.watch(useOther) ? otherMessages.stream() : messages.stream(); });
    ProviderContainer container(scheduler);
    auto subscription = container.listen(
        latest, [this](const auto&, const AsyncValue<std::string>& next) { seen.push_back(describe(next)); });
    messages.add("first");
    scheduler.runUntilIdle();

    container.read(useOther.notifier())->setState(true);
    messages.add("ignored");
    otherMessages.add("second");
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre("data first", "loading (first)", "data second"));
    EXPECT_FALSE(messages.hasListeners());
}

TEST_F(StreamProviderTest, OverrideWithValue) {
    const StreamProvider<std::string> latest("latest", [this](Ref&) { return messages.stream(); });
    ProviderContainer container({latest.overrideWithValue(AsyncValue<std::string>::data("canned"))}, &scheduler);

    EXPECT_EQ(describe(container.read(latest)), "data canned");
    EXPECT_FALSE(messages.hasListeners());
}

}  // namespace
}  // namespace quorvel
