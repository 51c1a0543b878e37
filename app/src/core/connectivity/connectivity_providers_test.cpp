#include "core/connectivity/connectivity_providers.h"

#include "core/async/manual_scheduler.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/providers/provider_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using K = ConnectionKind;

class ConnectivityProvidersTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    ProviderContainer container{scheduler,
                                {connectivitySchedulerProvider.overrideWithValue(&scheduler),
                                 connectivityPluginProvider.overrideWithValue(plugin)}};
};

TEST_F(ConnectivityProvidersTest, UnknownCountsAsOnlineAndADisconnectedReportTurnsItOff) {
    plugin->holdChecks();
    std::vector<bool> online;
    auto subscription = container.listen(
        isOnlineProvider, [&](const std::optional<bool>&, const bool& next) { online.push_back(next); },
        FireImmediately::Yes);
    scheduler.runUntilIdle();
    plugin->report({K::none});
    scheduler.runUntilIdle();
    plugin->report({K::wifi});
    scheduler.runUntilIdle();

    EXPECT_THAT(online, ElementsAre(true, false, true));
}

TEST_F(ConnectivityProvidersTest, WithoutAStreamValueTheServiceStatusDecides) {
    plugin->answerChecksWith({K::none});
    const auto service = container.read(connectivityServiceProvider);
    scheduler.runUntilIdle();
    ASSERT_EQ(service->status(), ConnectivityStatus::disconnected);

    // The status stream provider is new and has delivered nothing yet.
    EXPECT_FALSE(container.read(isOnlineProvider));
    EXPECT_TRUE(container.read(connectivityStatusProvider).isLoading());
}

TEST_F(ConnectivityProvidersTest, TheStatusProviderFollowsTheService) {
    plugin->answerChecksWith({K::ethernet});
    std::vector<ConnectivityStatus> statuses;
    auto subscription = container.listen(connectivityStatusProvider,
                                         [&](const auto&, const AsyncValue<ConnectivityStatus>& next) {
                                             if (next.hasData()) {
                                                 statuses.push_back(*next.valueOrNull());
                                             }
                                         });
    scheduler.runUntilIdle();

    EXPECT_THAT(statuses, ElementsAre(ConnectivityStatus::unknown, ConnectivityStatus::connected));
}

TEST_F(ConnectivityProvidersTest, DisposingTheContainerDisposesTheServiceButNotThePlugin) {
    plugin->holdChecks();
    container.read(connectivityServiceProvider);
    ASSERT_TRUE(plugin->hasChangeListeners());

    container.dispose();

    EXPECT_FALSE(plugin->hasChangeListeners());
    EXPECT_TRUE(plugin->report({K::wifi}));  // still usable by others
}

}  // namespace
}  // namespace quorvel
