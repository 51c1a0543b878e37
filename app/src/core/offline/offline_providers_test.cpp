#include "core/offline/offline_providers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/connectivity/connectivity_providers.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/policy/policy_providers.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

namespace quorvel::offline {
namespace {

using ::testing::ElementsAre;
using A = OfflineActionType;
using D = OfflineActionDecision;
using F = QuorvelOfflineFeature;
using K = ConnectionKind;

constexpr const char* kOrganizationMessage =
    "Your organization allows only on-device work in Quorvel: cloud upload, sync, sharing links and connectors are "
    "turned off.";

// The organisation's cloud block as a switch the test flips.
const StateProvider<bool> testCloudBlocked("testCloudBlocked", [](Ref&) { return false; });

class OfflineProvidersTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    ProviderContainer container{
        scheduler,
        {connectivitySchedulerProvider.overrideWithValue(&scheduler),
         connectivityPluginProvider.overrideWithValue(plugin),
         policy::cloudFeaturesBlockedProvider.overrideWith([](Ref& ref) { return ref.watch(testCloudBlocked); })}};

    void report(const ConnectionKinds& kinds) {
        plugin->report(kinds);
        scheduler.runUntilIdle();
    }
    void setCloudBlocked(bool blocked) { container.read(testCloudBlocked.notifier())->setState(blocked); }
};

TEST_F(OfflineProvidersTest, OfflineOnlyWhileDisconnectedAndUnknownCountsAsOnline) {
    plugin->holdChecks();
    std::vector<bool> offline;
    auto subscription = container.listen(
        isOfflineProvider, [&](const std::optional<bool>&, const bool& next) { offline.push_back(next); },
        FireImmediately::Yes);
    scheduler.runUntilIdle();
    ASSERT_EQ(container.read(connectivityServiceProvider)->status(), ConnectivityStatus::unknown);
    report({K::none});
    report({K::ethernet});

    EXPECT_THAT(offline, ElementsAre(false, true, false));
}

TEST_F(OfflineProvidersTest, ServiceStatusDecidesBeforeTheStreamHasGivenAValue) {
    plugin->answerChecksWith({K::none});
    container.read(connectivityServiceProvider);
    scheduler.runUntilIdle();

    EXPECT_TRUE(container.read(isOfflineProvider));
}

TEST_F(OfflineProvidersTest, ResolverReadsTheStateAtEachCall) {
    plugin->holdChecks();
    const OfflineActionResolver resolve = container.read(offlineActionResolverProvider);
    EXPECT_EQ(resolve(A::write, F::documents).decision, D::runNow);

    report({K::none});
    EXPECT_EQ(resolve(A::write, F::documents).decision, D::queue);
    EXPECT_EQ(resolve(A::runRemoteJob, F::documents).decision, D::disable);

    report({K::wifi});
    EXPECT_EQ(resolve(A::runRemoteJob, F::documents).decision, D::runNow);
}

TEST_F(OfflineProvidersTest, OrganizationBlockRefusesCloudActionsEvenOnline) {
    plugin->answerChecksWith({K::wifi});
    const OfflineActionResolver resolve = container.read(offlineActionResolverProvider);
    setCloudBlocked(true);

    for (const auto& [feature, action] : {std::pair{F::sharing, A::write}, std::pair{F::documents, A::runRemoteJob}}) {
        SCOPED_TRACE(offlineFeatureName(feature));
        const OfflineActionResolution refused = resolve(action, feature);
        EXPECT_EQ(refused.decision, D::disable);
        EXPECT_EQ(refused.message, kOrganizationMessage);
        EXPECT_TRUE(refused.showBanner);
        EXPECT_TRUE(refused.disableControl);
    }
    EXPECT_EQ(resolve(A::read, F::sharing).decision, D::runNow);
    EXPECT_EQ(resolve(A::write, F::documents).decision, D::runNow);

    setCloudBlocked(false);
    EXPECT_EQ(resolve(A::write, F::sharing).decision, D::runNow);
}

TEST_F(OfflineProvidersTest, OrganizationRuleComesBeforeTheOfflineRule) {
    plugin->answerChecksWith({K::none});
    container.read(connectivityServiceProvider);
    scheduler.runUntilIdle();
    setCloudBlocked(true);
    const OfflineActionResolution refused = container.read(offlineActionResolverProvider)(A::write, F::sharing);
    EXPECT_EQ(refused.message, kOrganizationMessage);
}

TEST(OfflineResolverPolicyTest, AnUnreadablePolicyCountsAsBlocking) {
    ManualScheduler scheduler;
    auto plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    ProviderContainer container{scheduler,
                                {connectivitySchedulerProvider.overrideWithValue(&scheduler),
                                 connectivityPluginProvider.overrideWithValue(plugin),
                                 policy::cloudFeaturesBlockedProvider.overrideWith(
                                     [](Ref&) -> bool { throw std::runtime_error("policy store unreadable"); })}};
    const OfflineActionResolver resolve = container.read(offlineActionResolverProvider);
    EXPECT_EQ(resolve(A::write, F::sharing).decision, D::disable);
    EXPECT_EQ(resolve(A::read, F::sharing).decision, D::runNow);
}

}  // namespace
}  // namespace quorvel::offline
