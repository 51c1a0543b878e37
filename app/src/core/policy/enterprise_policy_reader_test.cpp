#include "core/policy/enterprise_policy_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "shared/errors/user_message.h"

namespace quorvel::policy {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

PolicyValue text(std::string value) { return PolicyValue::text(std::move(value)); }
PolicyValue integer(std::int64_t value) { return PolicyValue::integer(value); }

class PolicyFileReaderTest : public ::testing::Test {
protected:
    // A reader over the two hives below; a hive set to fail throws.
    PolicyFileReader reader() {
        return PolicyFileReader(
            scheduler_,
            [this](bool machine) -> std::optional<PolicyValues> {
                ++reads_;
                const std::optional<std::string>& failure = machine ? machineFailure_ : userFailure_;
                if (failure) {
                    throw std::runtime_error(*failure);
                }
                return machine ? machine_ : user_;
            },
            logger_);
    }

    EnterprisePolicy read() {
        Future<EnterprisePolicy> result = reader().read();
        scheduler_.runUntilIdle();
        return result.value();
    }

    ManualScheduler scheduler_;
    FakeWallClock clock_{WallClock::TimePoint(1s)};
    AppLogBuffer ring_{clock_};
    std::ostringstream console_;
    ConsoleLogger consoleLogger_{console_};
    AppLogger logger_{ring_, consoleLogger_};

    std::optional<PolicyValues> machine_;
    std::optional<PolicyValues> user_;
    std::optional<std::string> machineFailure_;
    std::optional<std::string> userFailure_;
    int reads_ = 0;
};

TEST_F(PolicyFileReaderTest, NoPolicyInEitherSourceIsTheEmptyPolicy) {
    EXPECT_EQ(read(), EnterprisePolicy());
    EXPECT_EQ(read(), EnterprisePolicy());
    EXPECT_EQ(reads_, 4);
    EXPECT_THAT(ring_.recent(), IsEmpty());
}

TEST_F(PolicyFileReaderTest, MachineValueWinsOverTheUserValueOfTheSameName) {
    machine_ = PolicyValues{{"AIFeatures", integer(0)}, {"AutoUpdate", integer(1)}};
    user_ = PolicyValues{{"aifeatures", text("yes")}, {"AutoUpdate", text("false")}, {"ForceSSO", text("on")}};
    const EnterprisePolicy policy = read();
    EXPECT_TRUE(policy.blocksAi());
    EXPECT_EQ(policy.autoUpdate(), true);
    EXPECT_EQ(policy.forceSso(), true);
    EXPECT_EQ(policy.source(), EnterprisePolicySource::policyFiles);
}

// The user cannot get round a machine value by writing the name with blanks around it.
TEST_F(PolicyFileReaderTest, UserValueWithAPaddedNameStillLoses) {
    machine_ = PolicyValues{{"CloudFeatures", PolicyValue::boolean(false)}};
    user_ = PolicyValues{{" CLOUDFEATURES ", PolicyValue::boolean(true)}};
    EXPECT_TRUE(read().blocksCloud());
}

TEST_F(PolicyFileReaderTest, UserFileAloneIsAPolicy) {
    user_ = PolicyValues{{"Wallpaper", text("blue")}};
    const EnterprisePolicy policy = read();
    EXPECT_EQ(policy.source(), EnterprisePolicySource::policyFiles);
    EXPECT_THAT(policy.unknown(), ElementsAre("Wallpaper"));
    EXPECT_FALSE(policy.managesAnything());
}

TEST_F(PolicyFileReaderTest, ReadFailureFailsClosedAndIsLogged) {
    std::size_t lines = 0;
    for (const bool machineFails : {true, false}) {
        SCOPED_TRACE(machineFails ? "machine" : "user");
        machineFailure_.reset();
        userFailure_.reset();
        (machineFails ? machineFailure_ : userFailure_) = "Permission denied";
        const EnterprisePolicy policy = read();
        EXPECT_EQ(policy, EnterprisePolicy::unreadable(EnterprisePolicySource::policyFiles,
                                                       userMessageFor(std::runtime_error("Permission denied"))));
        EXPECT_TRUE(policy.blocksAi());
        EXPECT_TRUE(policy.blocksCloud());
        EXPECT_TRUE(policy.telemetry().invalid);
        EXPECT_EQ(ring_.recent().size(), ++lines);
        EXPECT_EQ(ring_.recent().back(),
                  "1970-01-01T00:00:01.000Z W WindowsRegistryPolicyReader.read failed | Permission denied");
    }
}

TEST(MergePolicyHivesTest, MachineFirstThenNewUserNamesInTheirOrder) {
    const PolicyValues merged = mergePolicyHives(
        PolicyValues{{"B", integer(1)}, {"a", integer(2)}, {"A", integer(3)}},
        PolicyValues{{"c", integer(4)}, {"b", integer(5)}, {"D", integer(6)}});
    EXPECT_EQ(merged, (PolicyValues{{"B", integer(1)}, {"a", integer(2)}, {"c", integer(4)}, {"D", integer(6)}}));
    EXPECT_EQ(mergePolicyHives(std::nullopt, PolicyValues{{"x", integer(1)}}), (PolicyValues{{"x", integer(1)}}));
}

TEST(EnterprisePolicyReaderForPlatformTest, ReadsThePolicyFilesWhateverTheEnvironmentSays) {
    // Toolkit test-run markers must not switch organisation policy off.
    ::setenv("FLUTTER_TEST", "true", 1);
    ::setenv("QUORVEL_TEST", "1", 1);
    ManualScheduler scheduler;
    EXPECT_TRUE(enterprisePolicyReaderForPlatform(scheduler)->readsPolicyStore());
    ::unsetenv("FLUTTER_TEST");
    ::unsetenv("QUORVEL_TEST");
}

TEST(NoEnterprisePolicyReaderTest, GivesTheEmptyPolicyAndReadsNoStore) {
    ManualScheduler scheduler;
    NoEnterprisePolicyReader reader(scheduler);
    Future<EnterprisePolicy> policy = reader.read();
    scheduler.runUntilIdle();
    EXPECT_EQ(policy.value(), EnterprisePolicy());
    EXPECT_FALSE(reader.readsPolicyStore());
}

}  // namespace
}  // namespace quorvel::policy
