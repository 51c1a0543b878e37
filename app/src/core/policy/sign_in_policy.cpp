#include "core/policy/sign_in_policy.h"

#include <algorithm>
#include <utility>

#include "core/policy/enterprise_policy_keys.h"
#include "l10n/app_localizations.h"
#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"
#include "text/join.h"

namespace quorvel::policy {
namespace {

void combine(std::size_t& seed, std::size_t value) {
    // boost::hash_combine's mixing step.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::string_view boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string_view signInMethodName(SignInMethod method) {
    switch (method) {
    case SignInMethod::google: return "google";
    case SignInMethod::guest: return "guest";
    case SignInMethod::password: return "password";
    case SignInMethod::phone: return "phone";
    case SignInMethod::registration: return "register";
    case SignInMethod::sso: return "sso";
    }
    return "password";
}

std::string_view signInPolicyViolationName(SignInPolicyViolation violation) {
    switch (violation) {
    case SignInPolicyViolation::policyUnusable: return "policyUnusable";
    case SignInPolicyViolation::domainNotAllowed: return "domainNotAllowed";
    case SignInPolicyViolation::ssoRequired: return "ssoRequired";
    }
    return "policyUnusable";
}

std::optional<std::string> emailDomain(std::optional<std::string_view> email) {
    if (!email) {
        return std::nullopt;
    }
    const std::string address = text::asciiLower(trimWhiteSpace(*email));
    const std::size_t at = address.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) {
        return std::nullopt;
    }
    std::string domain = address.substr(at + 1);
    if (domain.back() == '.') {
        domain.pop_back();
    }
    if (domain.find('.') == std::string::npos) {
        return std::nullopt;
    }
    return domain;
}

SignInPolicy::SignInPolicy(std::optional<std::vector<std::string>> domains, bool forceSso, bool unusable,
                           bool pending)
    : domains_(std::move(domains)), forceSso_(forceSso), unusable_(unusable), pending_(pending) {}

SignInPolicy SignInPolicy::fromEnterprisePolicy(const std::optional<EnterprisePolicy>& policy) {
    if (!policy) {
        return SignInPolicy(std::nullopt, false, true, true);
    }
    const bool domainsInvalid = policy->isInvalid(EnterprisePolicyKeys::allowedSignInDomains);
    const bool ssoInvalid = policy->isInvalid(EnterprisePolicyKeys::forceSso);
    return SignInPolicy(domainsInvalid ? std::nullopt : policy->allowedSignInDomains(),
                        ssoInvalid || policy->forceSso().value_or(false), domainsInvalid, false);
}

std::optional<SignInPolicyViolation> SignInPolicy::checkMethod(SignInMethod method) const {
    if (unusable_) {
        return SignInPolicyViolation::policyUnusable;
    }
    if (forceSso_ && method != SignInMethod::sso) {
        return SignInPolicyViolation::ssoRequired;
    }
    if (domains_ && (method == SignInMethod::guest || method == SignInMethod::phone)) {
        return SignInPolicyViolation::domainNotAllowed;
    }
    return std::nullopt;
}

std::optional<SignInPolicyViolation> SignInPolicy::checkAccount(std::optional<std::string_view> email, bool guest,
                                                                bool viaSso) const {
    if (unusable_) {
        return SignInPolicyViolation::policyUnusable;
    }
    if (forceSso_ && !viaSso) {
        return SignInPolicyViolation::ssoRequired;
    }
    if (domains_ && (guest || !allowsEmail(email))) {
        return SignInPolicyViolation::domainNotAllowed;
    }
    return std::nullopt;
}

bool SignInPolicy::allowsEmail(std::optional<std::string_view> email) const {
    if (!domains_) {
        return true;
    }
    const std::optional<std::string> domain = emailDomain(email);
    return domain && std::find(domains_->begin(), domains_->end(), *domain) != domains_->end();
}

std::string SignInPolicy::domainsLabel() const { return domains_ ? text::join(*domains_, ", ") : std::string(); }

std::string SignInPolicy::toString() const {
    const std::string domains = domains_ ? "[" + text::join(*domains_, ", ") + "]" : "null";
    return "SignInPolicy(domains: " + domains + ", forceSso: " + std::string(boolText(forceSso_)) +
           ", unusable: " + std::string(boolText(unusable_)) + ", pending: " + std::string(boolText(pending_)) + ")";
}

std::size_t SignInPolicy::hash() const {
    std::size_t seed = 0;
    combine(seed, forceSso_ ? 1 : 0);
    combine(seed, unusable_ ? 1 : 0);
    combine(seed, pending_ ? 1 : 0);
    if (domains_) {
        for (const std::string& domain : *domains_) {
            combine(seed, std::hash<std::string>{}(domain));
        }
    }
    return seed;
}

std::string signInPolicyMessage(SignInPolicyViolation violation, const SignInPolicy& policy,
                                const AppLocalizations* l10n) {
    const AppLocalizations& catalog = l10n != nullptr ? *l10n : currentAppLocalizations();
    switch (violation) {
    case SignInPolicyViolation::policyUnusable: return catalog.text("signInPolicyUnreadable");
    case SignInPolicyViolation::domainNotAllowed:
        if (policy.domains()) {
            return catalog.format("signInPolicyDomainsOnly", MessageArgs{{"domains", policy.domainsLabel()}});
        }
        break;
    case SignInPolicyViolation::ssoRequired: break;
    }
    return catalog.text("signInPolicySsoRequired");
}

}  // namespace quorvel::policy
