#pragma once

#include <optional>
#include <string_view>

#include "cloud_local/core/request_auth.h"

namespace quorvel::cloud_local {

// Checks an ID token's signature and expiry and reads the identity it carries; nothing for a
// token that is forged, expired, malformed or of an account that no longer exists.
class IdTokenVerifier {
public:
    virtual ~IdTokenVerifier() = default;
    virtual std::optional<RequestAuth> verify(std::string_view token) const = 0;
};

}  // namespace quorvel::cloud_local
