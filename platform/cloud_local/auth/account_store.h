#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/auth_user.h"
#include "cloud/auto_id.h"
#include "cloud_local/core/sqlite_database.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

inline constexpr std::string_view kPasswordProvider = "password";
inline constexpr std::string_view kAnonymousProvider = "anonymous";
// Account ids are as long as the hosted service's, from the same alphabet as document ids.
inline constexpr std::size_t kUidLength = 28;

// One account as the server keeps it. The password hash never leaves the server side; it is
// empty for a guest.
struct Account {
    std::string uid;
    std::optional<std::string> email;  // normalised; none for a guest
    std::optional<std::string> displayName;
    std::string passwordHash;
    std::string provider;  // kPasswordProvider or kAnonymousProvider
    WallClock::TimePoint createdAt;
    WallClock::TimePoint lastSignInAt;
    std::optional<WallClock::TimePoint> passwordChangedAt;
    // Tokens and sessions issued before this time are no longer accepted.
    WallClock::TimePoint tokensValidAfter;
    bool disabled = false;
    bool emailVerified = false;
    // Failed sign-ins counted since failureWindowStart.
    std::int64_t failedSignIns = 0;
    WallClock::TimePoint failureWindowStart;

    bool isAnonymous() const { return provider == kAnonymousProvider; }
    cloud::AuthUser toAuthUser() const;
};

// The accounts table of the server's database (created when missing). E-mail addresses are
// stored normalised (credential_rules.h) and unique. Every statement binds its values.
// Single-threaded, like the database connection it uses.
class AccountStore {
public:
    // Uses the system's secure random source for account ids.
    explicit AccountStore(SqliteDatabase& db);
    AccountStore(SqliteDatabase& db, cloud::RandomSource& random);

    // Throws AuthFailure "email-already-in-use" when an account has that address.
    Account createPasswordAccount(std::string_view email, std::string passwordHash, WallClock::TimePoint now);
    Account createAnonymousAccount(WallClock::TimePoint now);

    std::optional<Account> findByUid(std::string_view uid) const;
    // Normalises `email` first.
    std::optional<Account> findByEmail(std::string_view email) const;

    // A successful sign-in: the time, and the failure count back to zero.
    void recordSignIn(std::string_view uid, WallClock::TimePoint now);
    // A failed one: counted in the window that started at the first failure, or in a new window
    // when that one is older than `window`. Returns the count in the current window.
    std::int64_t recordFailedSignIn(std::string_view uid, WallClock::TimePoint now,
                                    WallClock::TimePoint::duration window);
    // Stores a new hash and makes every token and session issued before `now` invalid.
    void changePasswordHash(std::string_view uid, std::string passwordHash, WallClock::TimePoint now);
    // The same hash made with current parameters; nothing else changes.
    void replacePasswordHash(std::string_view uid, std::string passwordHash);
    void setDisabled(std::string_view uid, bool disabled);
    void setEmailVerified(std::string_view uid, bool verified);
    void setDisplayName(std::string_view uid, std::optional<std::string> displayName);
    // False when there was no such account.
    bool deleteAccount(std::string_view uid);

private:
    std::string newUid() const;
    void insert(const Account& account);
    std::optional<Account> findBy(const std::string& sql, std::string_view key) const;
    // Throws AuthFailure "user-not-found" when the last statement changed no row.
    void requireChanged() const;

    SqliteDatabase& db_;
    cloud::SystemRandomSource systemRandom_;
    cloud::RandomSource& random_;
};

}  // namespace quorvel::cloud_local
