#pragma once

#include <optional>
#include <string>

#include "core/async/future.h"

namespace quorvel {

// The signed-in user as the verification banner sees it.
struct VerificationUser {
    std::string email;
    bool isGuest = false;
    bool isEmailVerified = false;
};

// The authentication the e-mail verification banner works against.
class EmailVerificationAuth {
public:
    virtual ~EmailVerificationAuth() = default;

    // The signed-in user of the current auth state; nothing when nobody is signed in.
    virtual std::optional<VerificationUser> signedInUser() const = 0;
    virtual Future<void> sendEmailVerification() = 0;
    // Reloads the signed-in user from the backend; fails when the reload fails.
    virtual Future<void> reloadUser() = 0;
    // Whether the backend's current user has a verified address; false without a user or when
    // reading fails.
    virtual bool readEmailVerified() const = 0;
    // Makes the auth state read the signed-in user again.
    virtual void refreshAuthState() = 0;
};

}  // namespace quorvel
