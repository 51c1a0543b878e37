#pragma once

// The sign-in rules that follow from the organisation policy: which methods may be offered,
// which e-mail domains may sign in and whether single sign-on is required. The sign-in screens
// ask checkMethod before offering a method and checkAccount after every sign-in; a refused
// account is signed out and its violation shown with signInPolicyMessage.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/policy/enterprise_policy.h"

namespace quorvel {
class AppLocalizations;
}

namespace quorvel::policy {

// The ways to sign in or sign up. `registration` is creating an account with e-mail and
// password.
enum class SignInMethod {
    google,
    guest,
    password,
    phone,
    registration,
    sso,
};

enum class SignInPolicyViolation {
    policyUnusable,
    domainNotAllowed,
    ssoRequired,
};

std::string_view signInMethodName(SignInMethod method);
std::string_view signInPolicyViolationName(SignInPolicyViolation violation);

// The domain of an e-mail address: trimmed and lower-cased, the text after the last "@" (which
// may be neither the first nor the last character) without one trailing "."; none unless it
// holds a ".".
std::optional<std::string> emailDomain(std::optional<std::string_view> email);

class SignInPolicy {
public:
    // Any domain, no single sign-on, usable and known.
    SignInPolicy() = default;
    SignInPolicy(std::optional<std::vector<std::string>> domains, bool forceSso, bool unusable, bool pending);

    // None (the organisation policy still loads): unusable and pending. Otherwise the domain
    // list (none when AllowedSignInDomains is invalid), single sign-on when ForceSSO is true or
    // invalid, and unusable when AllowedSignInDomains is invalid (also for an unreadable policy).
    static SignInPolicy fromEnterprisePolicy(const std::optional<EnterprisePolicy>& policy);

    // Lower-case domains allowed to sign in, in order; none lets any domain in.
    const std::optional<std::vector<std::string>>& domains() const { return domains_; }
    bool forceSso() const { return forceSso_; }
    // The domain policy could not be read, so sign-in is blocked.
    bool unusable() const { return unusable_; }
    // The organisation policy is not loaded yet; callers that must not refuse sign-in early look
    // here first.
    bool pending() const { return pending_; }

    // The first rule that refuses the method: unusable; single sign-on required and another
    // method; a domain list and guest or phone sign-in (no address to check). None otherwise.
    std::optional<SignInPolicyViolation> checkMethod(SignInMethod method) const;
    bool allows(SignInMethod method) const { return !checkMethod(method).has_value(); }

    // The first rule that refuses a signed-in account: unusable; single sign-on required and
    // not used; a domain list and a guest account or an address allowsEmail refuses.
    std::optional<SignInPolicyViolation> checkAccount(std::optional<std::string_view> email, bool guest,
                                                      bool viaSso) const;

    // True without a domain list; otherwise the address's domain must be one of the listed
    // domains exactly (subdomains are not included).
    bool allowsEmail(std::optional<std::string_view> email) const;

    // The domains joined with ", "; empty when any domain may sign in.
    std::string domainsLabel() const;

    // "SignInPolicy(domains: [a.com, b.org], forceSso: false, unusable: false, pending: false)";
    // "null" for no domain list.
    std::string toString() const;

    // Consistent with ==; an absent domain list hashes like an empty one.
    std::size_t hash() const;

    friend bool operator==(const SignInPolicy&, const SignInPolicy&) = default;

private:
    std::optional<std::vector<std::string>> domains_;
    bool forceSso_ = false;
    bool unusable_ = false;
    bool pending_ = false;
};

// The user message of a violation: the unreadable-policy text, the allowed domains (or the
// single sign-on text when the policy lists none), or the single sign-on text. `l10n` is the
// catalog; the current one when absent.
std::string signInPolicyMessage(SignInPolicyViolation violation, const SignInPolicy& policy,
                                const AppLocalizations* l10n = nullptr);

}  // namespace quorvel::policy

template <>
struct std::hash<quorvel::policy::SignInPolicy> {
    std::size_t operator()(const quorvel::policy::SignInPolicy& policy) const noexcept { return policy.hash(); }
};
