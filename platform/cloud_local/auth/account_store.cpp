#include "cloud_local/auth/account_store.h"

#include <sqlite3.h>

#include <array>
#include <utility>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/auth/auth_failures.h"
#include "cloud_local/auth/credential_rules.h"

namespace quorvel::cloud_local {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS auth_accounts (
  uid TEXT PRIMARY KEY NOT NULL,
  email TEXT UNIQUE,
  display_name TEXT,
  password_hash TEXT NOT NULL DEFAULT '',
  provider TEXT NOT NULL CHECK (provider IN ('password', 'anonymous')),
  created_us INTEGER NOT NULL,
  last_sign_in_us INTEGER NOT NULL,
  password_changed_us INTEGER,
  tokens_valid_after_us INTEGER NOT NULL,
  disabled INTEGER NOT NULL DEFAULT 0,
  email_verified INTEGER NOT NULL DEFAULT 0,
  failed_sign_ins INTEGER NOT NULL DEFAULT 0,
  failure_window_start_us INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
)sql";

constexpr const char* kColumns =
    "uid, email, display_name, password_hash, provider, created_us, last_sign_in_us, password_changed_us, "
    "tokens_valid_after_us, disabled, email_verified, failed_sign_ins, failure_window_start_us";

// A fresh uid colliding with an existing one is astronomically unlikely; a few retries cover it
// without looping forever on a broken random source.
constexpr int kUidAttempts = 4;

std::int64_t micros(WallClock::TimePoint time) { return time.time_since_epoch().count(); }

WallClock::TimePoint fromMicros(std::int64_t value) {
    return WallClock::TimePoint(std::chrono::microseconds(value));
}

Account readAccount(const SqliteStatement& row) {
    Account account;
    account.uid = row.columnText(0);
    if (!row.isNull(1)) {
        account.email = row.columnText(1);
    }
    if (!row.isNull(2)) {
        account.displayName = row.columnText(2);
    }
    account.passwordHash = row.columnText(3);
    account.provider = row.columnText(4);
    account.createdAt = fromMicros(row.columnInt(5));
    account.lastSignInAt = fromMicros(row.columnInt(6));
    if (!row.isNull(7)) {
        account.passwordChangedAt = fromMicros(row.columnInt(7));
    }
    account.tokensValidAfter = fromMicros(row.columnInt(8));
    account.disabled = row.columnInt(9) != 0;
    account.emailVerified = row.columnInt(10) != 0;
    account.failedSignIns = row.columnInt(11);
    account.failureWindowStart = fromMicros(row.columnInt(12));
    return account;
}

// Runs a statement that carries a password hash and drops its bindings at once, so that no copy
// of the hash waits inside SQLite for the statement's next use.
void runClearingBindings(SqliteStatement& statement) {
    try {
        statement.run();
    } catch (...) {
        statement.reset();
        throw;
    }
    statement.reset();
}

}  // namespace

cloud::AuthUser Account::toAuthUser() const {
    cloud::AuthUser user;
    user.uid = uid;
    user.email = email;
    user.displayName = displayName;
    user.isAnonymous = isAnonymous();
    user.emailVerified = emailVerified;
    return user;
}

AccountStore::AccountStore(SqliteDatabase& db) : AccountStore(db, systemRandom_) {}

AccountStore::AccountStore(SqliteDatabase& db, cloud::RandomSource& random) : db_(db), random_(random) {
    db_.exec(kSchema);
}

std::string AccountStore::newUid() const {
    constexpr std::size_t kUsable = 256 / cloud::kAutoIdAlphabet.size() * cloud::kAutoIdAlphabet.size();
    std::string uid;
    uid.reserve(kUidLength);
    std::array<std::uint8_t, 48> bytes{};
    while (uid.size() < kUidLength) {
        random_.fill(bytes);
        for (const std::uint8_t byte : bytes) {
            if (byte < kUsable && uid.size() < kUidLength) {
                uid += cloud::kAutoIdAlphabet[byte % cloud::kAutoIdAlphabet.size()];
            }
        }
    }
    return uid;
}

void AccountStore::insert(const Account& account) {
    auto& statement = db_.cached(std::string("INSERT INTO auth_accounts (") + kColumns +
                                 ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, account.uid);
    if (account.email) {
        statement.bind(2, *account.email);
    } else {
        statement.bindNull(2);
    }
    if (account.displayName) {
        statement.bind(3, *account.displayName);
    } else {
        statement.bindNull(3);
    }
    statement.bind(4, account.passwordHash).bind(5, account.provider);
    statement.bind(6, micros(account.createdAt)).bind(7, micros(account.lastSignInAt));
    if (account.passwordChangedAt) {
        statement.bind(8, micros(*account.passwordChangedAt));
    } else {
        statement.bindNull(8);
    }
    statement.bind(9, micros(account.tokensValidAfter))
        .bind(10, std::int64_t{account.disabled ? 1 : 0})
        .bind(11, std::int64_t{account.emailVerified ? 1 : 0})
        .bind(12, account.failedSignIns)
        .bind(13, micros(account.failureWindowStart));
    runClearingBindings(statement);
}

Account AccountStore::createPasswordAccount(std::string_view email, std::string passwordHash,
                                            WallClock::TimePoint now) {
    Account account;
    account.email = normalizedEmail(email);
    account.passwordHash = std::move(passwordHash);
    account.provider = kPasswordProvider;
    account.createdAt = now;
    account.lastSignInAt = now;
    account.tokensValidAfter = now;
    for (int attempt = 1;; ++attempt) {
        if (findByEmail(*account.email)) {
            throw authFailure(cloud::codes::kEmailAlreadyInUse);
        }
        account.uid = newUid();
        try {
            insert(account);
            return account;
        } catch (const SqliteError& error) {
            if ((error.code() & 0xFF) != SQLITE_CONSTRAINT || attempt == kUidAttempts) {
                throw;
            }
        }
    }
}

Account AccountStore::createAnonymousAccount(WallClock::TimePoint now) {
    Account account;
    account.provider = kAnonymousProvider;
    account.createdAt = now;
    account.lastSignInAt = now;
    account.tokensValidAfter = now;
    for (int attempt = 1;; ++attempt) {
        account.uid = newUid();
        try {
            insert(account);
            return account;
        } catch (const SqliteError& error) {
            if ((error.code() & 0xFF) != SQLITE_CONSTRAINT || attempt == kUidAttempts) {
                throw;
            }
        }
    }
}

std::optional<Account> AccountStore::findBy(const std::string& sql, std::string_view key) const {
    auto& statement = db_.cached(sql);
    statement.bind(1, key);
    std::optional<Account> account;
    if (statement.step()) {
        account = readAccount(statement);
    }
    statement.reset();
    return account;
}

std::optional<Account> AccountStore::findByUid(std::string_view uid) const {
    return findBy(std::string("SELECT ") + kColumns + " FROM auth_accounts WHERE uid = ?", uid);
}

std::optional<Account> AccountStore::findByEmail(std::string_view email) const {
    return findBy(std::string("SELECT ") + kColumns + " FROM auth_accounts WHERE email = ?", normalizedEmail(email));
}

void AccountStore::requireChanged() const {
    if (db_.changes() == 0) {
        throw authFailure(cloud::codes::kUserNotFound);
    }
}

void AccountStore::recordSignIn(std::string_view uid, WallClock::TimePoint now) {
    db_.cached("UPDATE auth_accounts SET last_sign_in_us = ?, failed_sign_ins = 0, failure_window_start_us = 0 "
               "WHERE uid = ?")
        .bind(1, micros(now))
        .bind(2, uid)
        .run();
    requireChanged();
}

std::int64_t AccountStore::recordFailedSignIn(std::string_view uid, WallClock::TimePoint now,
                                              WallClock::TimePoint::duration window) {
    const auto account = findByUid(uid);
    if (!account) {
        throw authFailure(cloud::codes::kUserNotFound);
    }
    const bool windowOpen = account->failedSignIns > 0 && now < account->failureWindowStart + window;
    const std::int64_t count = windowOpen ? account->failedSignIns + 1 : 1;
    const WallClock::TimePoint start = windowOpen ? account->failureWindowStart : now;
    db_.cached("UPDATE auth_accounts SET failed_sign_ins = ?, failure_window_start_us = ? WHERE uid = ?")
        .bind(1, count)
        .bind(2, micros(start))
        .bind(3, uid)
        .run();
    return count;
}

void AccountStore::changePasswordHash(std::string_view uid, std::string passwordHash, WallClock::TimePoint now) {
    auto& statement = db_.cached(
        "UPDATE auth_accounts SET password_hash = ?, password_changed_us = ?, tokens_valid_after_us = ? WHERE uid = ?");
    statement.bind(1, passwordHash)
        .bind(2, micros(now))
        .bind(3, micros(now))
        .bind(4, uid);
    runClearingBindings(statement);
    requireChanged();
}

void AccountStore::replacePasswordHash(std::string_view uid, std::string passwordHash) {
    auto& statement = db_.cached("UPDATE auth_accounts SET password_hash = ? WHERE uid = ?");
    statement.bind(1, passwordHash).bind(2, uid);
    runClearingBindings(statement);
    requireChanged();
}

void AccountStore::setDisabled(std::string_view uid, bool disabled) {
    db_.cached("UPDATE auth_accounts SET disabled = ? WHERE uid = ?")
        .bind(1, std::int64_t{disabled ? 1 : 0})
        .bind(2, uid)
        .run();
    requireChanged();
}

void AccountStore::setEmailVerified(std::string_view uid, bool verified) {
    db_.cached("UPDATE auth_accounts SET email_verified = ? WHERE uid = ?")
        .bind(1, std::int64_t{verified ? 1 : 0})
        .bind(2, uid)
        .run();
    requireChanged();
}

void AccountStore::setDisplayName(std::string_view uid, std::optional<std::string> displayName) {
    auto& statement = db_.cached("UPDATE auth_accounts SET display_name = ? WHERE uid = ?");
    if (displayName) {
        statement.bind(1, *displayName);
    } else {
        statement.bindNull(1);
    }
    statement.bind(2, uid).run();
    requireChanged();
}

bool AccountStore::deleteAccount(std::string_view uid) {
    db_.cached("DELETE FROM auth_accounts WHERE uid = ?").bind(1, uid).run();
    return db_.changes() > 0;
}

}  // namespace quorvel::cloud_local
