#include "core/telemetry/telemetry_consent_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Level = TelemetryLevel;

struct StateRow {
    std::string name;
    TelemetryConsentState state;
    Level effective;
    bool managed;
    bool needsChoice;
};

TEST(TelemetryConsentStateTest, DerivedValues) {
    const TelemetryPolicyState noPolicy{};
    const TelemetryPolicyState forcedCrash{Level::crash, false};
    const TelemetryPolicyState unusable{std::nullopt, true};
    const std::vector<StateRow> rows = {
        {"initial", {}, Level::off, false, false},
        {"stored usage before the policy", {true, false, Level::usage, noPolicy}, Level::off, false, false},
        {"policy known before the stored choice", {false, true, std::nullopt, noPolicy}, Level::off, false, false},
        {"stored usage, no policy level", {true, true, Level::usage, noPolicy}, Level::usage, false, false},
        {"nothing stored, no policy level", {true, true, std::nullopt, noPolicy}, Level::off, false, true},
        {"policy crash over stored usage", {true, true, Level::usage, forcedCrash}, Level::crash, true, false},
        {"policy crash, nothing stored", {true, true, std::nullopt, forcedCrash}, Level::crash, true, false},
        {"unusable policy over stored usage", {true, true, Level::usage, unusable}, Level::off, true, false},
        {"unusable policy, nothing stored", {true, true, std::nullopt, unusable}, Level::off, true, false},
        {"policy level even before it resolved", {true, false, std::nullopt, forcedCrash}, Level::off, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.state.effective(), row.effective);
        EXPECT_EQ(row.state.managedByPolicy(), row.managed);
        EXPECT_EQ(row.state.needsChoice(), row.needsChoice);
    }
}

TEST(TelemetryConsentStateTest, EqualityComparesThePolicyByBothFields) {
    const TelemetryConsentState base{true, true, Level::crash, {std::nullopt, false}};
    TelemetryConsentState invalidPolicy = base;
    invalidPolicy.policy.invalid = true;
    TelemetryConsentState otherLevel = base;
    otherLevel.userLevel = Level::usage;

    EXPECT_EQ(base, (TelemetryConsentState{true, true, Level::crash, {std::nullopt, false}}));
    EXPECT_NE(base, invalidPolicy);
    EXPECT_NE(base, otherLevel);
}

}  // namespace
}  // namespace quorvel
