#pragma once

#include <optional>
#include <string>

#include "cloud/auth_user.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"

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

// A signed-in user's ID token: the bearer token of calls to the backend, when it was issued and
// when it stops being accepted.
struct IdToken {
    std::string token;
    WallClock::TimePoint issuedAt;
    WallClock::TimePoint expiresAt;
    // "password" or "anonymous".
    std::string signInProvider;

    friend bool operator==(const IdToken&, const IdToken&) = default;
};

// The whole authentication service: accounts, sessions and tokens. Every failure is an
// AuthFailure with the hosted service's code (cloud_error_codes.h): "email-already-in-use",
// "invalid-email", "weak-password", "wrong-password", "user-not-found", "user-disabled",
// "too-many-requests", "requires-recent-login", "network-request-failed", "no-current-user".
class AuthServicePort : public AuthPort {
public:
    // Creates an account and signs it in.
    virtual Future<AuthUser> signUpWithEmail(const std::string& email, const std::string& password) = 0;
    virtual Future<AuthUser> signInWithEmail(const std::string& email, const std::string& password) = 0;
    // A guest session: a new anonymous user.
    virtual Future<AuthUser> signInAsGuest() = 0;
    // Succeeds when nobody is signed in.
    virtual Future<void> signOut() = 0;
    // Fails "requires-recent-login" when the last sign-in is too old, "no-current-user" when
    // nobody is signed in.
    virtual Future<void> changePassword(const std::string& newPassword) = 0;
    // The current user (or nothing) at once to each new listener, then one event per sign-in
    // and sign-out.
    virtual Stream<std::optional<AuthUser>> authStateChanges() = 0;
    // The current user's token; a fresh one when forceRefresh or when the cached one expires
    // within five minutes. Fails "no-current-user" when nobody is signed in.
    virtual Future<IdToken> idToken(bool forceRefresh = false) = 0;
};

}  // namespace quorvel::cloud
