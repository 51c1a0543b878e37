#include "core/telemetry/first_action_telemetry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/telemetry/in_memory_outcome_event_store.h"
#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::GateHarness;

class FirstActionTelemetryTest : public ::testing::Test, protected GateHarness {
protected:
    FixedOffsetTimeZone zone{hours{1}};
    InMemoryOutcomeEventStore store{scheduler};
    std::vector<std::string> traces;
    FirstActionTelemetry telemetry{scheduler,
                                   preferences,
                                   gate,
                                   OutcomeEventWriter(scheduler, [this] { return &store; }),
                                   clock,
                                   zone,
                                   [this](std::string_view line) { traces.emplace_back(line); }};

    void setLevel(TelemetryLevel level) { resolve({level, false}); }

    void seedFirstLaunch(PreferenceValue value) {
        static_cast<void>(preferences.backing().set(std::string(kFirstLaunchAtKey), std::move(value)));
    }

    Future<void> recordFirst() {
        Future<void> done = telemetry.recordIfFirst("summarize", {"d7"}, "First useful action: Summarize", "u1");
        settle();
        return done;
    }

    std::optional<PreferenceValue> stored(std::string_view key) {
        const auto& values = preferences.backing().values();
        const auto found = values.find(std::string(key));
        return found == values.end() ? std::nullopt : std::optional<PreferenceValue>(found->second);
    }
};

TEST_F(FirstActionTelemetryTest, TheInstallTimeIsStoredOnceInLocalIsoForm) {
    static_cast<void>(telemetry.ensureInstallTimestamp());
    settle();
    EXPECT_EQ(stored(kFirstLaunchAtKey), PreferenceValue(std::string("2026-03-01T10:30:00.000+01:00")));

    clock.set(clock.now() + hours{48});
    static_cast<void>(telemetry.ensureInstallTimestamp());
    settle();
    EXPECT_EQ(stored(kFirstLaunchAtKey), PreferenceValue(std::string("2026-03-01T10:30:00.000+01:00")));
    EXPECT_THAT(traces, IsEmpty());
}

TEST_F(FirstActionTelemetryTest, AnInstallTimeThatCannotBeStoredIsOnlyTraced) {
    preferences.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    Future<void> done = telemetry.ensureInstallTimestamp();
    settle();

    EXPECT_TRUE(done.hasValue());
    EXPECT_THAT(traces, ElementsAre("Install timestamp not recorded: quorvel::PreferencesStoreError: "
                                    "fake preferences failure"));
}

TEST_F(FirstActionTelemetryTest, TheFirstActionIsRecordedWithTheTimeSinceInstallation) {
    setLevel(TelemetryLevel::usage);
    seedFirstLaunch(std::string("2026-03-01T10:29:58.500+01:00"));

    EXPECT_TRUE(recordFirst().hasValue());
    EXPECT_TRUE(recordFirst().hasValue());

    ASSERT_EQ(store.records().size(), 1U);
    EXPECT_EQ(store.records().front().record.fields, nlohmann::json::parse(R"({
        "userId": "u1", "source": "nextAction", "actionType": "summarize", "status": "success",
        "summary": "First useful action: Summarize", "documentIds": ["d7"],
        "metadata": {"timeToFirstActionMs": 1500}})"));
    EXPECT_EQ(stored(kFirstActionRecordedKey), PreferenceValue(true));
}

TEST_F(FirstActionTelemetryTest, AMissingOrUnreadableInstallTimeCountsAsNow) {
    for (const auto& launch : {std::optional<PreferenceValue>(), std::optional<PreferenceValue>(std::string("soon")),
                               std::optional<PreferenceValue>(std::int64_t{7})}) {
        auto harness = std::make_unique<GateHarness>();
        InMemoryOutcomeEventStore records(harness->scheduler);
        FirstActionTelemetry first(harness->scheduler, harness->preferences, harness->gate,
                                   OutcomeEventWriter(harness->scheduler, [&records] { return &records; }),
                                   harness->clock, zone);
        harness->resolve({TelemetryLevel::usage, false});
        if (launch) {
            static_cast<void>(harness->preferences.backing().set(std::string(kFirstLaunchAtKey), *launch));
        }
        static_cast<void>(first.recordIfFirst("summarize", {}, "First useful action: Summarize", "u1"));
        harness->settle();

        ASSERT_EQ(records.records().size(), 1U);
        EXPECT_EQ(records.records().front().record.fields.at("metadata").at("timeToFirstActionMs"), 0);
    }
}

TEST_F(FirstActionTelemetryTest, BelowUsageNothingIsRecordedButTheFirstActionIsSpent) {
    setLevel(TelemetryLevel::crash);
    EXPECT_TRUE(recordFirst().hasValue());
    EXPECT_TRUE(store.records().empty());
    EXPECT_EQ(stored(kFirstActionRecordedKey), PreferenceValue(true));

    // Consent given later does not produce a first-action record any more.
    gate.applyPolicy({TelemetryLevel::usage, false});
    EXPECT_TRUE(recordFirst().hasValue());
    EXPECT_TRUE(store.records().empty());
}

TEST_F(FirstActionTelemetryTest, FailsOnlyWhenThePreferencesCannotBeRead) {
    setLevel(TelemetryLevel::usage);
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);

    EXPECT_TRUE(recordFirst().hasFailed());
    EXPECT_TRUE(store.records().empty());
}

}  // namespace
}  // namespace quorvel
