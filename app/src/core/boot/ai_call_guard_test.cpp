#include "core/boot/ai_call_guard.h"
#include "core/boot/ai_call_guard_bootstrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/boot/boot_test_support.h"
#include "core/policy/policy_value.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel::boot {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

policy::EnterprisePolicy policyWithAi(bool aiFeatures) {
    return policy::EnterprisePolicy::parse(
        policy::PolicyValues{{"AIFeatures", policy::PolicyValue::boolean(aiFeatures)}});
}

class AiCallGuardTest : public ::testing::Test, protected testing::LogHarness {
protected:
    FakePreferencesStore preferences{scheduler};
    DefaultAiCallGuard guard{std::make_shared<PreferencesAiModeStore>([this]() -> PreferencesStore& {
        return preferences;
    })};
    std::optional<Promise<policy::EnterprisePolicy>> policyLoad;

    void storeMode(const std::string& name) {
        static_cast<void>(preferences.backing().setString(std::string(kAiModePreferenceKey), name));
    }

    AiPolicySource policySource(bool readsPolicyStore) {
        policyLoad.emplace(scheduler);
        return AiPolicySource{[this] { return policyLoad->future(); }, readsPolicyStore};
    }
};

TEST_F(AiCallGuardTest, TheOrganisationOverrulesTheStoredMode) {
    struct Row {
        std::string stored;
        bool policyBlocks;
        AiMode effective;
        bool cloudAllowed;
        bool localAllowed;
    };
    const std::vector<Row> rows{
        {"on", false, AiMode::on, true, true},
        {"localOnly", false, AiMode::localOnly, false, true},
        {"off", false, AiMode::off, false, false},
        {"on", true, AiMode::off, false, false},
        {"unknown mode", false, DefaultAiCallGuard::kDefaultMode, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored + (row.policyBlocks ? " blocked" : ""));
        storeMode(row.stored);
        static_cast<void>(guard.restore());
        scheduler.runUntilIdle();
        guard.applyPolicy(row.policyBlocks);
        EXPECT_EQ(guard.effectiveMode(), row.effective);
        EXPECT_EQ(guard.managedByOrganization(), row.policyBlocks);
        EXPECT_EQ(guard.allows(true), row.cloudAllowed);
        EXPECT_EQ(guard.allows(false), row.localAllowed);
    }
}

TEST_F(AiCallGuardTest, ARefusedCallNamesTheFeatureTheModeAndTheOrganisation) {
    guard.applyPolicy(true);
    try {
        guard.ensureAllowed("translator");
        FAIL() << "expected AiDisabled";
    } catch (const AiDisabled& refusal) {
        EXPECT_EQ(refusal.feature(), "translator");
        EXPECT_EQ(refusal.mode(), AiMode::off);
        EXPECT_TRUE(refusal.managedByOrganization());
    }
    guard.applyPolicy(false);
    EXPECT_NO_THROW(guard.ensureAllowed("translator"));
}

TEST_F(AiCallGuardTest, BootCompletesWithTheGuardWhenBothAreInTime) {
    storeMode("localOnly");
    Future<DefaultAiCallGuard*> booted = bootstrapAiCallGuard(scheduler, guard, policySource(true), logger);
    scheduler.advance(500ms);
    EXPECT_FALSE(booted.isReady());
    policyLoad->setValue(policyWithAi(true));
    scheduler.runUntilIdle();
    ASSERT_TRUE(booted.hasValue());
    EXPECT_EQ(booted.value(), &guard);
    EXPECT_EQ(guard.effectiveMode(), AiMode::localOnly);
    EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(AiCallGuardTest, AfterOneSecondTheBootGoesOnAndLateResultsApplyOnArrival) {
    struct Row {
        std::string name;
        bool storedLate;
        bool policyLate;
        bool readsPolicyStore;
        std::vector<std::string> lines;
        // The mode between the time-out and the arrivals.
        AiMode meanwhile;
    };
    const std::vector<Row> rows{
        {"stored mode late", true, false, true, {std::string(kAiStoredModeLateLog)}, DefaultAiCallGuard::kDefaultMode},
        {"policy late", false, true, true, {std::string(kAiPolicyLateLog)}, AiMode::off},
        {"policy late without a policy store", false, true, false, {}, AiMode::localOnly},
        {"both late", true, true, true, {std::string(kAiPolicyLateLog), std::string(kAiStoredModeLateLog)},
         AiMode::off},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::LogHarness harness;
        FakePreferencesStore store(harness.scheduler);
        static_cast<void>(store.backing().setString(std::string(kAiModePreferenceKey), "localOnly"));
        if (row.storedLate) {
            store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
        }
        DefaultAiCallGuard lateGuard(
            std::make_shared<PreferencesAiModeStore>([&]() -> PreferencesStore& { return store; }));
        Promise<policy::EnterprisePolicy> late(harness.scheduler);
        if (!row.policyLate) {
            late.setValue(policyWithAi(true));
        }
        Future<DefaultAiCallGuard*> booted = bootstrapAiCallGuard(
            harness.scheduler, lateGuard, AiPolicySource{[&] { return late.future(); }, row.readsPolicyStore},
            harness.logger);

        harness.scheduler.advance(999ms);
        EXPECT_FALSE(booted.isReady());
        harness.scheduler.advance(1ms);
        ASSERT_TRUE(booted.hasValue());
        EXPECT_EQ(harness.messages(), row.lines);
        EXPECT_EQ(lateGuard.effectiveMode(), row.meanwhile);

        if (row.storedLate) {
            store.releaseHung();
        }
        if (row.policyLate) {
            late.setValue(policyWithAi(true));
        }
        harness.scheduler.runUntilIdle();
        EXPECT_EQ(lateGuard.effectiveMode(), AiMode::localOnly);
        EXPECT_EQ(harness.messages(), row.lines);
    }
}

TEST_F(AiCallGuardTest, FailuresAreLoggedOrBlockAndNeverFailTheBoot) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    AiPolicySource failingPolicy{
        [this] { return makeFailedFuture<policy::EnterprisePolicy>(scheduler, std::runtime_error("no policy")); },
        true};
    Future<DefaultAiCallGuard*> booted = bootstrapAiCallGuard(scheduler, guard, failingPolicy, logger);
    scheduler.runUntilIdle();
    ASSERT_TRUE(booted.hasValue());
    ASSERT_EQ(entries().size(), 1U);
    EXPECT_THAT(entries().front(), ::testing::StartsWith("W AI mode: the stored setting could not be read: "));
    EXPECT_TRUE(guard.managedByOrganization());
    EXPECT_EQ(guard.effectiveMode(), AiMode::off);
}

TEST_F(AiCallGuardTest, WithoutAPolicyReaderNothingIsManaged) {
    Future<DefaultAiCallGuard*> booted = bootstrapAiCallGuard(scheduler, guard, AiPolicySource{}, logger);
    scheduler.runUntilIdle();
    ASSERT_TRUE(booted.hasValue());
    EXPECT_TRUE(guard.policyKnown());
    EXPECT_FALSE(guard.managedByOrganization());
    EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(AiCallGuardTest, TheAccountCopyNeedsAnInstalledGuard) {
    startAiModeAccountSync(&guard, logger);
    EXPECT_THAT(entries(), IsEmpty());
    startAiModeAccountSync(nullptr, logger);
    EXPECT_THAT(messages(), ElementsAre(std::string(kAiAccountSyncNoGuardLog)));
}

}  // namespace
}  // namespace quorvel::boot
