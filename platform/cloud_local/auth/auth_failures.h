#pragma once

#include <string_view>

#include "cloud/backend_failure.h"

namespace quorvel::cloud_local {

// A refresh of a session whose credential was revoked (its password changed elsewhere).
inline constexpr std::string_view kUserTokenExpired = "user-token-expired";

// The AuthFailure with `code` and the message the hosted service sends with it, so that text
// shown to users reads the same against either backend.
cloud::AuthFailure authFailure(std::string_view code);

}  // namespace quorvel::cloud_local
