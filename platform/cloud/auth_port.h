#pragma once

#include <optional>

#include "cloud/auth_user.h"

namespace quorvel::cloud {

// The cloud backend's authentication as the app reads it, shaped like a backend SDK: whether
// an app of the backend is initialised, and the current user of the default app's
// authentication service. The embedded backend implements it. Both calls may throw when the
// backend is not usable; callers that must not fail go through SafeFirebaseAuth.
class AuthPort {
public:
    virtual ~AuthPort() = default;

    // Whether the backend has at least one initialised app.
    virtual bool hasInitializedApp() const = 0;
    // The signed-in user of the default app; nothing when nobody is signed in. Throws when no
    // app is initialised.
    virtual std::optional<AuthUser> currentUser() const = 0;
};

}  // namespace quorvel::cloud
