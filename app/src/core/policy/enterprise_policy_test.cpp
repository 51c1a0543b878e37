#include "core/policy/enterprise_policy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace quorvel::policy {
namespace {

using ::testing::ElementsAre;
using Keys = EnterprisePolicyKeys;

PolicyValue text(std::string value) { return PolicyValue::text(std::move(value)); }
PolicyValue integer(std::int64_t value) { return PolicyValue::integer(value); }

TEST(EnterprisePolicyTest, EmptyPolicyManagesAndBlocksNothing) {
    const EnterprisePolicy policy;
    EXPECT_EQ(policy.source(), EnterprisePolicySource::none);
    EXPECT_FALSE(policy.managesAnything());
    EXPECT_FALSE(policy.blocksAi());
    EXPECT_FALSE(policy.blocksCloud());
    EXPECT_EQ(policy.telemetry(), (TelemetryPolicyState{std::nullopt, false}));
    for (const std::string_view key : Keys::all) {
        EXPECT_FALSE(policy.manages(key)) << key;
        EXPECT_FALSE(policy.isInvalid(key)) << key;
    }
    EXPECT_EQ(policy.toString(), "EnterprisePolicy({source: none})");
}

TEST(EnterprisePolicyTest, NamesMatchTrimmedInAnyCase) {
    const EnterprisePolicy policy = EnterprisePolicy::parse({
        {" autoupdate ", integer(1)},
        {"AutoUpdates", PolicyValue::boolean(false)},
        {"UPDATECHANNEL", text(" Beta ")},
        {"telemetrylevel", text(" uSaGe ")},
    });
    EXPECT_EQ(policy.source(), EnterprisePolicySource::policyFiles);
    EXPECT_EQ(policy.autoUpdate(), true);
    EXPECT_EQ(policy.updateChannel(), UpdateChannel::beta);
    EXPECT_EQ(policy.telemetryLevel(), TelemetryLevel::usage);
    EXPECT_THAT(policy.unknown(), ElementsAre("AutoUpdates"));
    EXPECT_TRUE(policy.invalid().empty());
}

TEST(EnterprisePolicyTest, LaterValueOfTheSameNameReplacesTheEarlierOne) {
    const EnterprisePolicy policy =
        EnterprisePolicy::parse({{"AIFeatures", integer(7)}, {"aifeatures", PolicyValue::boolean(true)}});
    EXPECT_EQ(policy.aiFeatures(), true);
    EXPECT_TRUE(policy.invalid().empty());
}

TEST(EnterprisePolicyTest, InvalidValueSpoilsOnlyItsOwnName) {
    const EnterprisePolicy policy = EnterprisePolicy::parse({
        {"AutoUpdate", integer(2)},
        {"CloudFeatures", PolicyValue::unsupported("object")},
        {"TelemetryLevel", integer(3)},
        {"AIFeatures", text("yes")},
        {"ForceSSO", text("maybe")},
    });
    EXPECT_THAT(policy.invalid(), ElementsAre("AutoUpdate", "CloudFeatures", "ForceSSO", "TelemetryLevel"));
    EXPECT_EQ(policy.autoUpdate(), std::nullopt);
    EXPECT_TRUE(policy.manages(Keys::autoUpdate));
    EXPECT_TRUE(policy.blocksCloud());
    EXPECT_FALSE(policy.blocksAi());
    EXPECT_EQ(policy.aiFeatures(), true);
    EXPECT_EQ(policy.telemetry(), (TelemetryPolicyState{std::nullopt, true}));
    EXPECT_FALSE(policy.manages(Keys::updateChannel));
}

TEST(EnterprisePolicyTest, FalseAreaBlocksAndTrueOrAbsentDoesNot) {
    EXPECT_TRUE(EnterprisePolicy::parse({{"AIFeatures", integer(0)}}).blocksAi());
    EXPECT_FALSE(EnterprisePolicy::parse({{"AIFeatures", integer(1)}}).blocksAi());
    EXPECT_TRUE(EnterprisePolicy::parse({{"CloudFeatures", text("off")}}).blocksCloud());
    EXPECT_FALSE(EnterprisePolicy::parse({{"CloudFeatures", text("on")}}).blocksCloud());
    EXPECT_FALSE(EnterprisePolicy::parse({{"ForceSSO", integer(1)}}).blocksCloud());
}

TEST(EnterprisePolicyTest, UnknownNamesAloneManageNothing) {
    const EnterprisePolicy policy = EnterprisePolicy::parse({{"Wallpaper", text("blue")}});
    EXPECT_FALSE(policy.managesAnything());
    EXPECT_EQ(policy.source(), EnterprisePolicySource::policyFiles);
    EXPECT_FALSE(policy.manages("Wallpaper"));
}

TEST(EnterprisePolicyTest, UnreadablePolicyCountsEveryNameAsInvalid) {
    const EnterprisePolicy policy =
        EnterprisePolicy::unreadable(EnterprisePolicySource::policyFiles, "The policy could not be read.");
    EXPECT_TRUE(policy.managesAnything());
    EXPECT_TRUE(policy.blocksAi());
    EXPECT_TRUE(policy.blocksCloud());
    EXPECT_EQ(policy.telemetry(), (TelemetryPolicyState{std::nullopt, true}));
    for (const std::string_view key : Keys::all) {
        EXPECT_TRUE(policy.manages(key)) << key;
    }
    // Names outside the seven are never managed.
    EXPECT_TRUE(policy.isInvalid("Wallpaper"));
    EXPECT_FALSE(policy.manages("Wallpaper"));
    EXPECT_EQ(policy.toString(),
              "EnterprisePolicy({source: policyFiles, readError: The policy could not be read.})");
}

TEST(EnterprisePolicyTest, DiagnosticsListPresentValuesInKeyOrderAndSortedSets) {
    const EnterprisePolicy policy = EnterprisePolicy::parse({
        {"zeta", integer(1)},
        {"ForceSSO", integer(0)},
        {"AllowedSignInDomains", text("b.org;a.com")},
        {"CloudFeatures", text("bad")},
        {"Alpha", integer(1)},
        {"UpdateChannel", text("stable")},
        {"TelemetryLevel", integer(1)},
        {"AutoUpdate", integer(9)},
    });
    EXPECT_EQ(policy.toDiagnostics().dump(),
              R"({"source":"policyFiles","TelemetryLevel":"crash","UpdateChannel":"stable",)"
              R"("AllowedSignInDomains":["b.org","a.com"],"ForceSSO":false,)"
              R"("invalid":["AutoUpdate","CloudFeatures"],"unknown":["Alpha","zeta"]})");
    EXPECT_EQ(policy.toString(),
              "EnterprisePolicy({source: policyFiles, TelemetryLevel: crash, UpdateChannel: stable, "
              "AllowedSignInDomains: [b.org, a.com], ForceSSO: false, invalid: [AutoUpdate, CloudFeatures], "
              "unknown: [Alpha, zeta]})");
}

TEST(EnterprisePolicyTest, UnknownNamesSortByUtf16CodeUnits) {
    // U+FF21 (one unit) sorts after U+1F600 (a surrogate pair starting 0xD83D) in UTF-16, though
    // not in UTF-8.
    const EnterprisePolicy policy =
        EnterprisePolicy::parse({{"\xEF\xBC\xA1", integer(1)}, {"\xF0\x9F\x98\x80", integer(1)}});
    EXPECT_EQ(policy.toDiagnostics()["unknown"].dump(), "[\"\xF0\x9F\x98\x80\",\"\xEF\xBC\xA1\"]");
}

TEST(EnterprisePolicyTest, EqualityComparesSetsAsSetsAndDomainsInOrder) {
    const PolicyValues first{{"Beta", integer(1)}, {"Alpha", integer(1)}, {"AutoUpdate", integer(5)},
                             {"ForceSSO", integer(3)}};
    const PolicyValues reordered{{"ForceSSO", integer(3)}, {"Alpha", integer(1)}, {"AutoUpdate", integer(5)},
                                 {"Beta", integer(1)}};
    const EnterprisePolicy a = EnterprisePolicy::parse(first);
    const EnterprisePolicy b = EnterprisePolicy::parse(reordered);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    const EnterprisePolicy ab = EnterprisePolicy::parse({{"AllowedSignInDomains", text("a.com,b.org")}});
    const EnterprisePolicy ba = EnterprisePolicy::parse({{"AllowedSignInDomains", text("b.org,a.com")}});
    EXPECT_NE(ab, ba);

    EXPECT_NE(EnterprisePolicy(), EnterprisePolicy::parse({}));
    EXPECT_NE(EnterprisePolicy::unreadable(EnterprisePolicySource::none, "x"),
              EnterprisePolicy::unreadable(EnterprisePolicySource::none, "y"));

    const std::unordered_set<EnterprisePolicy> set{a, b, ab, ba, EnterprisePolicy()};
    EXPECT_EQ(set.size(), 4u);
}

}  // namespace
}  // namespace quorvel::policy
