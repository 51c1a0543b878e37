#include "core/telemetry/telemetry_bootstrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::GateHarness;

constexpr std::string_view kLateLine = "Telemetry: the privacy choice is late; it applies on arrival";

class TelemetryBootstrapTest : public ::testing::Test, protected GateHarness {
protected:
    // The policy load hands out this promise's future.
    std::unique_ptr<Promise<TelemetryPolicyState>> policy = std::make_unique<Promise<TelemetryPolicyState>>(scheduler);
    LoadTelemetryPolicy loadPolicy = [this] { return policy->future(); };

    Future<TelemetryGate*> boot() { return bootstrapTelemetryGate(gate, loadPolicy, logger); }
};

TEST_F(TelemetryBootstrapTest, CompletesWithTheGateOnceBothAreIn) {
    storeChoice("usage");
    Future<TelemetryGate*> booted = boot();
    scheduler.advance(300ms);
    EXPECT_FALSE(booted.isReady());

    policy->setValue(TelemetryPolicyState{});
    settle();

    ASSERT_TRUE(booted.hasValue());
    EXPECT_EQ(booted.value(), &gate);
    EXPECT_EQ(gate.effectiveLevel(), TelemetryLevel::usage);
    EXPECT_THAT(logMessages(), IsEmpty());
}

TEST_F(TelemetryBootstrapTest, AfterOneSecondStartUpGoesOnAndLateResultsStillApply) {
    struct Row {
        std::string name;
        bool policyLate;
    };
    for (const Row& row : {Row{"late policy", true}, Row{"late stored choice", false}}) {
        SCOPED_TRACE(row.name);
        auto harness = std::make_unique<GateHarness>();
        Promise<TelemetryPolicyState> late(harness->scheduler);
        harness->storeChoice("crash");
        if (!row.policyLate) {
            harness->preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
            late.setValue(TelemetryPolicyState{});
        }
        Future<TelemetryGate*> booted =
            bootstrapTelemetryGate(harness->gate, [&] { return late.future(); }, harness->logger);

        harness->scheduler.advance(999ms);
        EXPECT_FALSE(booted.isReady());
        harness->scheduler.advance(1ms);
        ASSERT_TRUE(booted.hasValue());
        EXPECT_THAT(harness->logMessages(), ElementsAre(kLateLine));
        EXPECT_EQ(harness->gate.effectiveLevel(), TelemetryLevel::off);

        if (row.policyLate) {
            late.setValue(TelemetryPolicyState{});
        } else {
            EXPECT_EQ(harness->preferences.releaseHung(), 1U);
        }
        harness->settle();
        EXPECT_EQ(harness->gate.effectiveLevel(), TelemetryLevel::crash);
        EXPECT_EQ(harness->logMessages().size(), 1U);
    }
}

TEST_F(TelemetryBootstrapTest, APolicyThatCannotBeReadKeepsTelemetryOffAndLocked) {
    for (const bool throwsAtOnce : {false, true}) {
        SCOPED_TRACE(throwsAtOnce ? "the load throws" : "the load fails");
        auto harness = std::make_unique<GateHarness>();
        harness->storeChoice("usage");
        const LoadTelemetryPolicy load = [&harness, throwsAtOnce] {
            if (throwsAtOnce) {
                throw std::runtime_error("no policy service");
            }
            return makeFailedFuture<TelemetryPolicyState>(harness->scheduler, std::runtime_error("registry gone"));
        };
        Future<TelemetryGate*> booted = bootstrapTelemetryGate(harness->gate, load, harness->logger);
        harness->settle();

        EXPECT_TRUE(booted.hasValue());
        EXPECT_EQ(harness->gate.state().policy, (TelemetryPolicyState{std::nullopt, true}));
        EXPECT_EQ(harness->gate.effectiveLevel(), TelemetryLevel::off);
        EXPECT_TRUE(harness->gate.state().managedByPolicy());
        EXPECT_THAT(harness->logMessages(), IsEmpty());
    }
}

}  // namespace
}  // namespace quorvel
