#pragma once

// The least of the account area that the root application needs while the cloud backend is not
// part of this build: the signed-in user (nobody) and the sign-in policy as it applies to them.

#include <optional>
#include <string>

#include "cloud/auth_user.h"
#include "core/policy/sign_in_policy.h"
#include "core/providers/provider.h"
#include "core/providers/state_provider.h"

namespace quorvel::app {

// The signed-in user as the backend's authentication reports it; nobody signed in until the
// backend exists. The sign-in area sets it.
inline const auto authStateChangesProvider = StateProvider<std::optional<cloud::AuthUser>>(
    "authStateChangesProvider", [](Ref&) { return std::optional<cloud::AuthUser>(); });

// Only the signed-in user's id, so that watchers are not told about other changes of the user.
std::optional<std::string> signedInUserId(Ref& ref);
inline const auto signedInUserIdProvider =
    Provider<std::optional<std::string>>("signedInUserIdProvider", signedInUserId);

// The rule of the organisation's sign-in policy that the signed-in account breaks, if any; none
// while nobody is signed in or the policy is still loading. The root application keeps it alive;
// acting on it (signing the account out) is the sign-in area's, through its notice.
std::optional<policy::SignInPolicyViolation> signInPolicyViolation(Ref& ref);
inline const auto signInPolicyEnforcerProvider =
    Provider<std::optional<policy::SignInPolicyViolation>>("signInPolicyEnforcerProvider", signInPolicyViolation);

}  // namespace quorvel::app
