#include "core/telemetry/telemetry_providers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/providers/provider_container.h"
#include "core/telemetry/recording_telemetry_backend.h"
#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

using testing_support::GateHarness;

class TelemetryProvidersTest : public ::testing::Test, protected GateHarness {
protected:
    ProviderContainer container{{telemetryGateProvider.overrideWithValue(&gate)}};
};

TEST_F(TelemetryProvidersTest, TheConsentProviderFollowsTheGateAndChoosesThroughIt) {
    EXPECT_EQ(container.read(telemetryConsentProvider), TelemetryConsentState{});
    resolve();
    EXPECT_TRUE(container.read(telemetryConsentProvider).needsChoice());

    Future<void> chosen = container.read(telemetryConsentProvider.notifier())->setLevel(TelemetryLevel::crash);
    settle();

    EXPECT_TRUE(chosen.hasValue());
    EXPECT_EQ(container.read(telemetryConsentProvider).userLevel, TelemetryLevel::crash);
    EXPECT_EQ(container.read(telemetryConsentProvider), gate.state());
}

TEST_F(TelemetryProvidersTest, TheSentProviderReloadsOnEveryRememberedReport) {
    auto backend = std::make_unique<RecordingTelemetryBackend>(scheduler, true, true);
    gate.attachBackend(std::move(backend));
    storeChoice("usage");
    resolve();
    EXPECT_TRUE(container.read(telemetrySentProvider).empty());

    static_cast<void>(gate.logEvent("onboarding_done"));
    static_cast<void>(gate.logEvent("studio_opened"));
    settle();

    const std::vector<TelemetrySentItem> sent = container.read(telemetrySentProvider);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent.front().title, "studio_opened");
}

TEST_F(TelemetryProvidersTest, ARebuiltProviderFollowsTheGateWithItsNewNotifierOnly) {
    const auto first = container.read(telemetryConsentProvider.notifier());
    container.invalidate(telemetryConsentProvider);
    const auto second = container.read(telemetryConsentProvider.notifier());
    resolve();

    EXPECT_FALSE(first->mounted());
    EXPECT_TRUE(second->mounted());
    EXPECT_TRUE(container.read(telemetryConsentProvider).needsChoice());
}

}  // namespace
}  // namespace quorvel
