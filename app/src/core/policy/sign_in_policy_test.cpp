#include "core/policy/sign_in_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "l10n/app_localizations.h"

namespace quorvel::policy {
namespace {

using Violation = SignInPolicyViolation;
using Domains = std::optional<std::vector<std::string>>;

constexpr const char* kUnreadableText =
    "Your organization\xE2\x80\x99s sign-in policy could not be read, so sign-in is blocked on this computer. "
    "Contact your IT department.";
constexpr const char* kSsoText = "Your organization requires sign-in with your company single sign-on (SSO).";

const SignInPolicy kOpen;
const SignInPolicy kDomains(Domains({"example.com", "corp.example.org"}), false, false, false);
const SignInPolicy kSso(std::nullopt, true, false, false);
const SignInPolicy kSsoAndDomains(Domains({"example.com"}), true, false, false);
const SignInPolicy kUnusable(std::nullopt, false, true, false);

TEST(EmailDomainTest, TakesTheTextAfterTheLastAtSign) {
    const struct {
        std::optional<std::string_view> email;
        std::optional<std::string> domain;
    } rows[] = {
        {"anna@example.com", "example.com"},
        {"  Anna@Example.COM ", "example.com"},
        {"anna@example.com.", "example.com"},
        {"a@b@example.com", "example.com"},
        {"@example.com", std::nullopt},
        {"anna@", std::nullopt},
        {"anna@localhost", std::nullopt},
        {"anna@.", std::nullopt},
        {"anna.example.com", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(emailDomain(row.email), row.domain) << row.email.value_or("(none)");
    }
}

TEST(SignInPolicyTest, FromEnterprisePolicy) {
    const auto parse = [](PolicyValues values) { return EnterprisePolicy::parse(values); };
    const struct {
        const char* name;
        std::optional<EnterprisePolicy> policy;
        SignInPolicy expected;
    } rows[] = {
        {"still loading", std::nullopt, SignInPolicy(std::nullopt, false, true, true)},
        {"empty policy", EnterprisePolicy(), kOpen},
        {"domains", parse({{"AllowedSignInDomains", PolicyValue::text("example.com;corp.example.org")}}), kDomains},
        {"invalid domains", parse({{"AllowedSignInDomains", PolicyValue::text("not a domain")}}), kUnusable},
        {"single sign-on", parse({{"ForceSSO", PolicyValue::text("yes")}}), kSso},
        {"single sign-on off", parse({{"ForceSSO", PolicyValue::integer(0)}}), kOpen},
        {"invalid single sign-on", parse({{"ForceSSO", PolicyValue::integer(5)}}), kSso},
        {"unreadable", EnterprisePolicy::unreadable(EnterprisePolicySource::policyFiles, "x"),
         SignInPolicy(std::nullopt, true, true, false)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SignInPolicy::fromEnterprisePolicy(row.policy), row.expected) << row.name;
    }
}

TEST(SignInPolicyTest, CheckMethodAppliesTheFirstRuleThatRefuses) {
    using M = SignInMethod;
    const struct {
        const char* name;
        const SignInPolicy& policy;
        M method;
        std::optional<Violation> expected;
    } rows[] = {
        {"open: guest", kOpen, M::guest, std::nullopt},
        {"open: phone", kOpen, M::phone, std::nullopt},
        {"unusable: even single sign-on", kUnusable, M::sso, Violation::policyUnusable},
        {"domains: guest", kDomains, M::guest, Violation::domainNotAllowed},
        {"domains: phone", kDomains, M::phone, Violation::domainNotAllowed},
        {"domains: google", kDomains, M::google, std::nullopt},
        {"domains: password", kDomains, M::password, std::nullopt},
        {"domains: register", kDomains, M::registration, std::nullopt},
        {"sso and domains: password needs sso first", kSsoAndDomains, M::password, Violation::ssoRequired},
        {"sso and domains: guest needs sso first", kSsoAndDomains, M::guest, Violation::ssoRequired},
        {"sso and domains: sso", kSsoAndDomains, M::sso, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.policy.checkMethod(row.method), row.expected) << row.name;
        EXPECT_EQ(row.policy.allows(row.method), !row.expected.has_value()) << row.name;
    }
}

TEST(SignInPolicyTest, CheckAccountAfterSignIn) {
    const struct {
        const char* name;
        const SignInPolicy& policy;
        std::optional<std::string_view> email;
        bool guest;
        bool viaSso;
        std::optional<Violation> expected;
    } rows[] = {
        {"open: guest", kOpen, std::nullopt, true, false, std::nullopt},
        {"unusable", kUnusable, "anna@example.com", false, true, Violation::policyUnusable},
        {"sso required, password used", kSso, "anna@example.com", false, false, Violation::ssoRequired},
        {"sso and allowed address", kSsoAndDomains, "anna@example.com", false, true, std::nullopt},
        {"sso used, other domain", kSsoAndDomains, "anna@other.org", false, true, Violation::domainNotAllowed},
        {"domains: guest account", kDomains, std::nullopt, true, false, Violation::domainNotAllowed},
        {"domains: no address", kDomains, std::nullopt, false, false, Violation::domainNotAllowed},
        {"domains: listed domain", kDomains, "bo@corp.example.org", false, false, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.policy.checkAccount(row.email, row.guest, row.viaSso), row.expected) << row.name;
    }
}

TEST(SignInPolicyTest, AllowsEmailOnlyAtListedDomainsExactly) {
    const SignInPolicy policy(Domains({"example.com"}), false, false, false);
    const struct {
        std::optional<std::string_view> email;
        bool allowed;
    } rows[] = {
        {" Anna@Example.COM ", true},
        {"anna@example.com.", true},
        {"anna@mail.example.com", false},
        {"anna@example.com.au", false},
        {"@example.com", false},
        {"example.com@", false},
        {"anna@example", false},
        {std::nullopt, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(policy.allowsEmail(row.email), row.allowed) << row.email.value_or("(none)");
    }
    EXPECT_TRUE(kOpen.allowsEmail(std::nullopt));
}

TEST(SignInPolicyTest, TextFormLabelEqualityAndHash) {
    EXPECT_EQ(kDomains.domainsLabel(), "example.com, corp.example.org");
    EXPECT_EQ(kOpen.domainsLabel(), "");
    EXPECT_EQ(kDomains.toString(),
              "SignInPolicy(domains: [example.com, corp.example.org], forceSso: false, unusable: false, "
              "pending: false)");
    EXPECT_EQ(SignInPolicy::fromEnterprisePolicy(std::nullopt).toString(),
              "SignInPolicy(domains: null, forceSso: false, unusable: true, pending: true)");

    const SignInPolicy reordered(Domains({"corp.example.org", "example.com"}), false, false, false);
    const SignInPolicy emptyList(Domains(std::vector<std::string>{}), false, false, false);
    EXPECT_NE(kDomains, reordered);
    EXPECT_NE(kOpen, emptyList);
    EXPECT_EQ(kOpen.hash(), emptyList.hash());
    EXPECT_EQ(kDomains, SignInPolicy(Domains({"example.com", "corp.example.org"}), false, false, false));
    EXPECT_EQ(kDomains.hash(), SignInPolicy(Domains({"example.com", "corp.example.org"}), false, false, false).hash());
    const std::unordered_set<SignInPolicy> set{kOpen, kDomains, reordered, emptyList, kSso, kUnusable};
    EXPECT_EQ(set.size(), 6u);
}

TEST(SignInPolicyMessageTest, TextOfEachViolation) {
    const AppLocalizations& english = lookupAppLocalizations("en");
    EXPECT_EQ(signInPolicyMessage(Violation::policyUnusable, kUnusable, &english), kUnreadableText);
    EXPECT_EQ(signInPolicyMessage(Violation::domainNotAllowed, kDomains, &english),
              "Your organization allows sign-in only with an email address at example.com, corp.example.org.");
    // Without a domain list, the refusal can only have come from single sign-on.
    EXPECT_EQ(signInPolicyMessage(Violation::domainNotAllowed, kOpen, &english), kSsoText);
    EXPECT_EQ(signInPolicyMessage(Violation::ssoRequired, kSso, &english), kSsoText);

    const AppLocalizations& german = lookupAppLocalizations("de");
    EXPECT_EQ(signInPolicyMessage(Violation::domainNotAllowed, kDomains, &german),
              "Ihre Organisation erlaubt die Anmeldung nur mit einer E-Mail-Adresse unter example.com, "
              "corp.example.org.");
}

}  // namespace
}  // namespace quorvel::policy
