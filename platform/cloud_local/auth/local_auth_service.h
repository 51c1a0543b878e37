#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cloud/auth_port.h"
#include "cloud_local/auth/account_store.h"
#include "cloud_local/auth/id_token_service.h"
#include "cloud_local/auth/password_hasher.h"
#include "cloud_local/auth/session_store.h"
#include "cloud_local/core/reachability.h"
#include "cloud_local/core/request_auth.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"

namespace quorvel::cloud_local {

// The hosted service's limits on sign-in.
struct LocalAuthSettings {
    // Changing the password needs a sign-in at most this old.
    std::chrono::minutes recentLogin{5};
    // More failed sign-ins than this within the window block the account until the window,
    // which starts at the first failure, has passed.
    std::int64_t maxFailedSignIns = 5;
    std::chrono::minutes failureWindow{15};
    // A cached token is reused until this long before it expires.
    std::chrono::minutes tokenRefreshMargin{5};
};

// One client's authentication against the embedded server: its signed-in user, session and
// cached token, with the hosted service's codes and messages (auth_failures.h). Every call
// completes through the scheduler, never inside the call. While the client is unreachable every
// call but currentUser(), authStateChanges() and signOut() fails "network-request-failed".
//
// The session lives in the SessionStore: a service created over a store that holds a valid
// session starts signed in (an account that was deleted, disabled or had its password changed
// since does not come back). Passwords are hashed on the scheduler's thread.
class LocalAuthService final : public cloud::AuthServicePort {
public:
    LocalAuthService(Scheduler& scheduler, const WallClock& clock, AccountStore& accounts, const PasswordHasher& hasher,
                     const IdTokenService& tokens, Reachability& reachability, SessionStore& sessions,
                     LocalAuthSettings settings = {});
    LocalAuthService(const LocalAuthService&) = delete;
    LocalAuthService& operator=(const LocalAuthService&) = delete;
    // Pending calls fail with BrokenPromise; authStateChanges() streams end.
    ~LocalAuthService() override;

    bool hasInitializedApp() const override { return true; }
    std::optional<cloud::AuthUser> currentUser() const override;

    // Fails "invalid-email", "weak-password" (fewer than 6 characters) or "email-already-in-use".
    Future<cloud::AuthUser> signUpWithEmail(const std::string& email, const std::string& password) override;
    // Fails "invalid-email", "user-not-found", "wrong-password", "user-disabled" or
    // "too-many-requests".
    Future<cloud::AuthUser> signInWithEmail(const std::string& email, const std::string& password) override;
    // A new anonymous account; a guest already signed in stays the same guest.
    Future<cloud::AuthUser> signInAsGuest() override;
    Future<void> signOut() override;
    // Fails "no-current-user", "operation-not-allowed" (a guest), "requires-recent-login" or
    // "weak-password". Success revokes the account's older tokens and other clients' sessions.
    Future<void> changePassword(const std::string& newPassword) override;
    // Each call gives its own stream, whose first event is the user at the time it is delivered,
    // followed by one event per sign-in and sign-out: listen to it right away.
    Stream<std::optional<cloud::AuthUser>> authStateChanges() override;
    // Refreshing fails "user-not-found", "user-disabled" or "user-token-expired" (revoked) and
    // then signs the client out.
    Future<cloud::IdToken> idToken(bool forceRefresh = false) override;

    // Who the in-process ports run this client's requests as.
    Caller caller() const;

private:
    struct Session {
        cloud::AuthUser user;
        std::string provider;
        WallClock::TimePoint authTime;
        WallClock::TimePoint issuedAt;
    };
    struct StateListener {
        StreamController<std::optional<cloud::AuthUser>> controller;
        // Whether the first event (the user at that time) went out.
        bool primed = false;
    };

    template <class T, class Work>
    Future<T> run(bool needsNetwork, Work work);

    void restoreSession();
    void startSession(const Account& account, WallClock::TimePoint authTime);
    void endSession();
    void announce();
    // The account behind the session, or the failure that ended the session.
    Account requireLiveAccount();

    Scheduler& scheduler_;
    const WallClock& clock_;
    AccountStore& accounts_;
    const PasswordHasher& hasher_;
    const IdTokenService& tokens_;
    Reachability& reachability_;
    SessionStore& sessions_;
    LocalAuthSettings settings_;

    std::optional<Session> session_;
    std::optional<cloud::IdToken> cachedToken_;
    std::map<std::uint64_t, StateListener> stateListeners_;
    std::uint64_t nextListenerId_ = 1;
    // Posted work checks this first, so that nothing runs on a destroyed service.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace quorvel::cloud_local
