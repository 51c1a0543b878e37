#include "app/app_providers.h"

#include "core/policy/policy_providers.h"

namespace quorvel::app {

std::optional<std::string> signedInUserId(Ref& ref) {
    const std::optional<cloud::AuthUser> user = ref.watch(authStateChangesProvider);
    if (!user || user->uid.empty()) {
        return std::nullopt;
    }
    return user->uid;
}

std::optional<policy::SignInPolicyViolation> signInPolicyViolation(Ref& ref) {
    const std::optional<cloud::AuthUser> user = ref.watch(authStateChangesProvider);
    if (!user) {
        return std::nullopt;
    }
    const policy::SignInPolicy rules = ref.watch(policy::signInPolicyProvider);
    if (rules.pending()) {
        return std::nullopt;
    }
    return rules.checkAccount(user->email, user->isAnonymous, false);
}

}  // namespace quorvel::app
