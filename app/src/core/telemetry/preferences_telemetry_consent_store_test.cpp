#include "core/telemetry/preferences_telemetry_consent_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/preferences/preferences_errors.h"
#include "core/telemetry/telemetry_errors.h"

namespace quorvel {
namespace {

class PreferencesTelemetryConsentStoreTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakePreferencesStore preferences{scheduler};
    PreferencesTelemetryConsentStore store{[this]() -> PreferencesStore& { return preferences; }};

    void seed(PreferenceValue value) {
        static_cast<void>(preferences.backing().set(std::string(kTelemetryLevelPreferenceKey), std::move(value)));
    }
};

TEST_F(PreferencesTelemetryConsentStoreTest, ReadsNamesInAnyCaseAndTheThreeNumbers) {
    struct Row {
        std::string name;
        std::optional<PreferenceValue> stored;
        std::optional<TelemetryLevel> expected;
    };
    const std::vector<Row> rows = {
        {"nothing stored", std::nullopt, std::nullopt},
        {"name", PreferenceValue(std::string("crash")), TelemetryLevel::crash},
        {"upper case with blanks", PreferenceValue(std::string(" USAGE ")), TelemetryLevel::usage},
        {"unknown name", PreferenceValue(std::string("verbose")), std::nullopt},
        {"empty text", PreferenceValue(std::string("")), std::nullopt},
        {"number 0", PreferenceValue(std::int64_t{0}), TelemetryLevel::off},
        {"number 2", PreferenceValue(std::int64_t{2}), TelemetryLevel::usage},
        {"number out of range", PreferenceValue(std::int64_t{3}), std::nullopt},
        {"boolean", PreferenceValue(true), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        static_cast<void>(preferences.backing().clear());
        if (row.stored) {
            seed(*row.stored);
        }
        Future<std::optional<TelemetryLevel>> read = store.readLevel();
        scheduler.runUntilIdle();
        EXPECT_EQ(read.value(), row.expected);
    }
}

TEST_F(PreferencesTelemetryConsentStoreTest, WritesTheLevelName) {
    Future<void> written = store.writeLevel(TelemetryLevel::crash);
    scheduler.runUntilIdle();

    EXPECT_TRUE(written.hasValue());
    EXPECT_EQ(preferences.backing().values().at(std::string(kTelemetryLevelPreferenceKey)),
              PreferenceValue(std::string("crash")));
}

TEST_F(PreferencesTelemetryConsentStoreTest, AWriteThePreferencesRefuseFailsWithTheUserMessage) {
    preferences.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    Future<void> written = store.writeLevel(TelemetryLevel::usage);
    scheduler.runUntilIdle();

    ASSERT_TRUE(written.hasFailed());
    try {
        written.value();
        FAIL() << "expected a failure";
    } catch (const TelemetryStateError& error) {
        EXPECT_EQ(std::string(error.what()), kTelemetryChoiceNotSavedMessage);
    }
}

TEST_F(PreferencesTelemetryConsentStoreTest, AFailedReadReachesTheCaller) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    Future<std::optional<TelemetryLevel>> read = store.readLevel();
    scheduler.runUntilIdle();

    EXPECT_THROW(read.value(), PreferencesStoreError);
}

}  // namespace
}  // namespace quorvel
