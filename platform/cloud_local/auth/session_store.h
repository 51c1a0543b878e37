#pragma once

#include <optional>
#include <string>

#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// What survives of one client's sign-in across a restart: whose session it is and a hash of
// the session's random secret, which identifies this sign-in without being usable as one.
// Never a password, a password hash or a token.
struct StoredSession {
    std::string uid;
    // base64url SHA-256 of the session secret.
    std::string secretHash;
    // When the user last proved who they are (the auth_time of the session's tokens).
    WallClock::TimePoint authTime;
    // When the session's credential was issued; a password change after it revokes the session.
    WallClock::TimePoint issuedAt;

    friend bool operator==(const StoredSession&, const StoredSession&) = default;
};

// Where one client keeps its session. Single-threaded.
class SessionStore {
public:
    virtual ~SessionStore() = default;
    virtual std::optional<StoredSession> load() const = 0;
    // Replaces the stored session.
    virtual void save(const StoredSession& session) = 0;
    virtual void clear() = 0;
};

}  // namespace quorvel::cloud_local
