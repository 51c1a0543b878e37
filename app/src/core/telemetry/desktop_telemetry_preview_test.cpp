#include "core/telemetry/desktop_telemetry_preview.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

using testing_support::GateHarness;

class DesktopTelemetryPreviewTest : public ::testing::Test, protected GateHarness {
protected:
    const DesktopTelemetryEnvironment environment{"2.4.1+318", "direct", "windows", "10.0.22631", "x64"};
    int environmentLoads = 0;
    bool environmentFails = false;
    std::optional<std::string> installId;
    std::optional<nlohmann::ordered_json> lastSent;
    std::vector<DesktopPingRequest> requests;

    DesktopTelemetryPreview preview{
        DesktopTelemetrySources{
            [this] {
                ++environmentLoads;
                return environmentFails
                           ? makeFailedFuture<DesktopTelemetryEnvironment>(scheduler, std::runtime_error("no version"))
                           : makeReadyFuture(scheduler, environment);
            },
            [this] { return makeReadyFuture(scheduler, lastSent); },
            [this] { return makeReadyFuture(scheduler, installId); },
            [this] { return makeReadyFuture(scheduler, std::string("de")); },
            [this](const DesktopPingRequest& request) {
                requests.push_back(request);
                return nlohmann::ordered_json{{"event", request.event}, {"install_id", request.installId}};
            },
        },
        gate, clock};

    Future<nlohmann::ordered_json> previewNow() {
        Future<nlohmann::ordered_json> built = preview.previewPayload();
        settle();
        return built;
    }
};

TEST_F(DesktopTelemetryPreviewTest, BuildsTodaysActiveDayReportWithThePlaceholderId) {
    resolve({TelemetryLevel::crash, false});

    const Future<nlohmann::ordered_json> built = previewNow();

    ASSERT_TRUE(built.hasValue());
    EXPECT_EQ(built.value().at("install_id").get<std::string>(), kPreviewInstallIdPlaceholder);
    ASSERT_EQ(requests.size(), 1U);
    const DesktopPingRequest expected{"active_day", "2026-03-01", environment,
                                      std::string(kPreviewInstallIdPlaceholder), "de", true};
    EXPECT_EQ(requests.front(), expected);
}

TEST_F(DesktopTelemetryPreviewTest, UsesTheStoredIdAndLoadsTheEnvironmentOnce) {
    installId = "0b5f1a9e-3c1d-4e8a-9f00-5a1b2c3d4e5f";

    static_cast<void>(previewNow());
    static_cast<void>(previewNow());

    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests.back().installId, *installId);
    EXPECT_FALSE(requests.back().policyManaged);
    EXPECT_EQ(environmentLoads, 1);
}

TEST_F(DesktopTelemetryPreviewTest, AFailedEnvironmentFailsThePreviewAndIsLoadedAgainNextTime) {
    environmentFails = true;
    EXPECT_TRUE(previewNow().hasFailed());

    environmentFails = false;
    EXPECT_TRUE(previewNow().hasValue());
    EXPECT_EQ(environmentLoads, 2);
}

TEST_F(DesktopTelemetryPreviewTest, TheUtcDayIsTheDateInUtc) {
    EXPECT_EQ(utcDayOf(WallClock::TimePoint{std::chrono::seconds{0}}), "1970-01-01");
    EXPECT_EQ(utcDayOf(testing_support::kTestNow + std::chrono::hours{14} + std::chrono::minutes{29}), "2026-03-01");
    EXPECT_EQ(utcDayOf(testing_support::kTestNow + std::chrono::hours{14} + std::chrono::minutes{30}), "2026-03-02");
}

TEST_F(DesktopTelemetryPreviewTest, TheLastSentPayloadComesFromTheStoredState) {
    Future<std::optional<nlohmann::ordered_json>> none = preview.lastSentPayload();
    lastSent = nlohmann::ordered_json{{"v", 1}};
    Future<std::optional<nlohmann::ordered_json>> some = preview.lastSentPayload();
    settle();

    EXPECT_EQ(none.value(), std::nullopt);
    EXPECT_EQ(some.value(), lastSent);
}

}  // namespace
}  // namespace quorvel
