#pragma once

#include <optional>
#include <string>

namespace quorvel::cloud {

// The signed-in user as the backend's authentication service reports it.
struct AuthUser {
    std::string uid;
    std::optional<std::string> email;
    std::optional<std::string> displayName;
    // A guest session: signed in without an account.
    bool isAnonymous = false;
    // Whether the user's e-mail address has been confirmed through the link sent to it.
    bool emailVerified = false;

    friend bool operator==(const AuthUser&, const AuthUser&) = default;
};

}  // namespace quorvel::cloud
