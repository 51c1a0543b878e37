#include "core/policy/policy_providers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/policy/policy_test_support.h"
#include "shared/errors/user_message.h"

namespace quorvel::policy {
namespace {

using testing::ScriptedPolicyReader;

class PolicyProvidersTest : public ::testing::Test {
protected:
    std::unique_ptr<ProviderContainer> containerWith(bool readsStore, bool offline = false) {
        service_ = std::make_unique<EnterprisePolicyService>(
            std::make_unique<ScriptedPolicyReader>(script_, readsStore), DebugTraceSink());
        offline_ = offline;
        return std::make_unique<ProviderContainer>(
            scheduler_, std::vector<Override>{
                            enterprisePolicyServiceProvider.overrideWithValue(service_.get()),
                            cloudUploadOfflineCheckProvider.overrideWithValue([this] { return offline_; }),
                        });
    }

    void complete(const PolicyValues& values) {
        script_->promise.setValue(EnterprisePolicy::parse(values));
        scheduler_.runUntilIdle();
    }

    ManualScheduler scheduler_;
    std::shared_ptr<ScriptedPolicyReader::Script> script_ = std::make_shared<ScriptedPolicyReader::Script>(scheduler_);
    std::unique_ptr<EnterprisePolicyService> service_;
    bool offline_ = false;
};

TEST_F(PolicyProvidersTest, WhileLoadingNothingIsKnownAndEverythingWaitsClosed) {
    const auto container = containerWith(true);
    EXPECT_EQ(container->read(currentEnterprisePolicyProvider), std::nullopt);
    EXPECT_TRUE(container->read(cloudFeaturesBlockedProvider));
    const SignInPolicy signIn = container->read(signInPolicyProvider);
    EXPECT_TRUE(signIn.pending());
    EXPECT_TRUE(signIn.unusable());
    EXPECT_EQ(cloudUploadUnavailable(*container), CloudUploadDecision::blockedByOrganization);
}

TEST_F(PolicyProvidersTest, WithoutAPolicyStoreTheEmptyPolicyHoldsWhileLoading) {
    const auto container = containerWith(false);
    EXPECT_EQ(container->read(currentEnterprisePolicyProvider), EnterprisePolicy());
    EXPECT_FALSE(container->read(cloudFeaturesBlockedProvider));
    EXPECT_EQ(container->read(signInPolicyProvider), SignInPolicy());
}

TEST_F(PolicyProvidersTest, LoadedPolicyReachesEveryReader) {
    const auto container = containerWith(true);
    std::vector<SignInPolicy> seen;
    const ProviderSubscription subscription = container->listen(
        signInPolicyProvider,
        [&](const std::optional<SignInPolicy>&, const SignInPolicy& next) { seen.push_back(next); },
        FireImmediately::Yes);

    complete({{"AllowedSignInDomains", PolicyValue::text("example.com")},
              {"CloudFeatures", PolicyValue::boolean(true)}});

    const std::optional<EnterprisePolicy> policy = container->read(currentEnterprisePolicyProvider);
    ASSERT_TRUE(policy.has_value());
    EXPECT_EQ(policy->allowedSignInDomains(), std::vector<std::string>{"example.com"});
    EXPECT_FALSE(container->read(cloudFeaturesBlockedProvider));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].pending());
    EXPECT_EQ(seen[1], SignInPolicy(std::vector<std::string>{"example.com"}, false, false, false));
    EXPECT_EQ(script_->reads, 1);
}

TEST_F(PolicyProvidersTest, FailedProviderGivesAnUnreadablePolicyOfSourceNone) {
    const std::logic_error failure("no service");
    ProviderContainer container(scheduler_, {enterprisePolicyServiceProvider.overrideWith(
                                                [failure](Ref&) -> EnterprisePolicyService* { throw failure; })});
    const std::optional<EnterprisePolicy> policy = container.read(currentEnterprisePolicyProvider);
    EXPECT_EQ(policy, EnterprisePolicy::unreadable(EnterprisePolicySource::none, userMessageFor(failure)));
    EXPECT_TRUE(container.read(cloudFeaturesBlockedProvider));
    EXPECT_TRUE(container.read(signInPolicyProvider).unusable());
    EXPECT_FALSE(container.read(signInPolicyProvider).pending());
}

TEST_F(PolicyProvidersTest, NoticeStartsEmptyAndHoldsTheLastViolation) {
    const auto container = containerWith(true);
    EXPECT_EQ(container->read(signInPolicyNoticeProvider), std::nullopt);
    container->read(signInPolicyNoticeProvider.notifier())->setState(SignInPolicyViolation::ssoRequired);
    EXPECT_EQ(container->read(signInPolicyNoticeProvider), SignInPolicyViolation::ssoRequired);
}

TEST_F(PolicyProvidersTest, UploadDecisionReadsTheRunSessionAndTheConditions) {
    const auto container = containerWith(true);
    container->read(enterprisePolicyProvider);
    complete({});
    int asked = 0;
    const CloudUploadAsk accept = [&] {
        ++asked;
        return makeReadyFuture(scheduler_, true);
    };
    const CloudUploadPurpose conversion = CloudUploadPurpose::conversion;
    Future<CloudUploadDecision> first = decideCloudUpload(*container, scheduler_, conversion, accept);
    scheduler_.runUntilIdle();
    EXPECT_EQ(first.value(), CloudUploadDecision::proceed);
    EXPECT_TRUE(container->read(cloudUploadSessionProvider)->hasAccepted(CloudUploadPurpose::conversion));

    Future<CloudUploadDecision> second = decideCloudUpload(*container, scheduler_, conversion, accept);
    scheduler_.runUntilIdle();
    EXPECT_EQ(second.value(), CloudUploadDecision::proceed);
    EXPECT_EQ(asked, 1);

    offline_ = true;
    EXPECT_EQ(cloudUploadUnavailable(*container), CloudUploadDecision::offline);
    Future<CloudUploadDecision> offline = decideCloudUpload(*container, scheduler_, conversion, accept);
    scheduler_.runUntilIdle();
    EXPECT_EQ(offline.value(), CloudUploadDecision::offline);
}

}  // namespace
}  // namespace quorvel::policy
