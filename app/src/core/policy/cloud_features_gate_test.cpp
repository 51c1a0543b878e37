#include "core/policy/cloud_features_gate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/policy/policy_test_support.h"
#include "l10n/app_localizations.h"
#include "shared/errors/cloud_refusals.h"
#include "shared/errors/user_message.h"

namespace quorvel::policy {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ScriptedPolicyReader;

class EnterprisePolicyServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<EnterprisePolicyService> service(bool readsStore) {
        return std::make_unique<EnterprisePolicyService>(std::make_unique<ScriptedPolicyReader>(script_, readsStore),
                                                         [this](std::string_view line) { trace_.emplace_back(line); });
    }

    ManualScheduler scheduler_;
    std::shared_ptr<ScriptedPolicyReader::Script> script_ = std::make_shared<ScriptedPolicyReader::Script>(scheduler_);
    std::vector<std::string> trace_;
};

TEST_F(EnterprisePolicyServiceTest, CallersAtOnceShareOneRead) {
    const auto policyService = service(true);
    Future<EnterprisePolicy> first = policyService->load();
    Future<EnterprisePolicy> second = policyService->load();
    EXPECT_EQ(script_->reads, 1);
    EXPECT_EQ(policyService->current(), std::nullopt);

    const EnterprisePolicy policy = EnterprisePolicy::parse({{"AIFeatures", PolicyValue::integer(0)}});
    script_->promise.setValue(policy);
    scheduler_.runUntilIdle();
    EXPECT_EQ(first.value(), policy);
    EXPECT_EQ(second.value(), policy);
    EXPECT_EQ(policyService->current(), policy);
    EXPECT_EQ(script_->reads, 1);
    EXPECT_THAT(trace_, ElementsAre("Enterprise policy: {source: policyFiles, AIFeatures: false}"));

    // Later calls get the kept result without reading again.
    EXPECT_TRUE(policyService->load().isReady());
    EXPECT_EQ(script_->reads, 1);
}

TEST_F(EnterprisePolicyServiceTest, PolicyThatManagesNothingIsNotTraced) {
    const auto policyService = service(true);
    policyService->load();
    script_->promise.setValue(EnterprisePolicy::parse({{"Wallpaper", PolicyValue::text("blue")}}));
    scheduler_.runUntilIdle();
    EXPECT_THAT(trace_, IsEmpty());
}

TEST_F(EnterprisePolicyServiceTest, ServiceGoneBeforeTheReadCompletes) {
    Future<EnterprisePolicy> loading = service(true)->load();
    script_->promise.setValue(EnterprisePolicy());
    scheduler_.runUntilIdle();
    EXPECT_EQ(loading.value(), EnterprisePolicy());
}

TEST_F(EnterprisePolicyServiceTest, CloudBlockedNowFollowsTheLoadedPolicy) {
    const struct {
        const char* name;
        bool readsStore;
        std::optional<PolicyValues> loaded;  // none: not loaded yet
        bool blocked;
    } rows[] = {
        {"policy files, not loaded yet", true, std::nullopt, true},
        {"no policy store, not loaded yet", false, std::nullopt, false},
        {"cloud features off", true, PolicyValues{{"CloudFeatures", PolicyValue::text("off")}}, true},
        {"cloud features invalid", true, PolicyValues{{"CloudFeatures", PolicyValue::integer(2)}}, true},
        {"cloud features on", true, PolicyValues{{"CloudFeatures", PolicyValue::text("on")}}, false},
        {"cloud features absent", true, PolicyValues{}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        script_ = std::make_shared<ScriptedPolicyReader::Script>(scheduler_);
        const auto policyService = service(row.readsStore);
        policyService->load();
        if (row.loaded) {
            script_->promise.setValue(EnterprisePolicy::parse(*row.loaded));
            scheduler_.runUntilIdle();
        }
        EXPECT_EQ(cloudFeaturesBlockedNow(policyService.get()), row.blocked);
    }
}

TEST_F(EnterprisePolicyServiceTest, WithoutAnyServiceCloudIsBlocked) {
    ASSERT_EQ(EnterprisePolicyService::sharedIfCreated(), nullptr);
    EXPECT_TRUE(cloudFeaturesBlockedNow());
    EXPECT_THROW(ensureCloudFeaturesAllowed("cloudSyncConnect"), CloudFeaturesDisabled);
}

TEST_F(EnterprisePolicyServiceTest, RefusalBeforeTheLoadIsRecognisedFromItsText) {
    const auto policyService = service(true);
    try {
        ensureCloudFeaturesAllowed("createPublicDocumentShare", policyService.get());
        FAIL() << "not refused";
    } catch (const CloudFeaturesDisabled& refusal) {
        EXPECT_EQ(refusal.feature(), "createPublicDocumentShare");
        // Passed on as plain text, it is still the cloud refusal.
        const std::runtime_error wrapped(std::string("upload failed: ") + refusal.what());
        const auto found = findCloudFeaturesDisabled(wrapped);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->feature(), "createPublicDocumentShare");
        const AppLocalizations& english = lookupAppLocalizations("en");
        EXPECT_EQ(cloudRefusalMessageFor(wrapped, english),
                  "Your organization allows only on-device work in Quorvel: cloud upload, sync, sharing links and "
                  "connectors are turned off.");
        EXPECT_EQ(userMessageFor(wrapped, std::nullopt, &english), cloudRefusalMessageFor(wrapped, english));
    }
}

TEST_F(EnterprisePolicyServiceTest, AllowedCloudDoesNotThrow) {
    const auto policyService = service(true);
    policyService->load();
    script_->promise.setValue(EnterprisePolicy::parse({{"CloudFeatures", PolicyValue::boolean(true)}}));
    scheduler_.runUntilIdle();
    EXPECT_NO_THROW(ensureCloudFeaturesAllowed("studioMotion", policyService.get()));
}

}  // namespace
}  // namespace quorvel::policy
