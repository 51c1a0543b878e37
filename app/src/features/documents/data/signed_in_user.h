#pragma once

#include <optional>
#include <string>

#include "cloud/auth_port.h"

namespace quorvel::documents {

// The signed-in user; none when signed out, when the user has no id, or when the backend cannot
// tell.
std::optional<cloud::AuthUser> signedInUser(const cloud::AuthPort& auth);

// The signed-in user's id, under the same rules.
std::optional<std::string> signedInUserId(const cloud::AuthPort& auth);

}  // namespace quorvel::documents
