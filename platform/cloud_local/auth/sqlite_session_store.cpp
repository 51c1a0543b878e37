#include "cloud_local/auth/sqlite_session_store.h"

#include <chrono>
#include <utility>

namespace quorvel::cloud_local {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS auth_sessions (
  client TEXT PRIMARY KEY NOT NULL,
  uid TEXT NOT NULL,
  secret_hash TEXT NOT NULL,
  auth_time_us INTEGER NOT NULL,
  issued_us INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

WallClock::TimePoint fromMicros(std::int64_t value) {
    return WallClock::TimePoint(std::chrono::microseconds(value));
}

}  // namespace

SqliteSessionStore::SqliteSessionStore(SqliteDatabase& db, std::string clientName)
    : db_(db), clientName_(std::move(clientName)) {
    db_.exec(kSchema);
}

std::optional<StoredSession> SqliteSessionStore::load() const {
    auto& statement =
        db_.cached("SELECT uid, secret_hash, auth_time_us, issued_us FROM auth_sessions WHERE client = ?");
    statement.bind(1, clientName_);
    std::optional<StoredSession> session;
    if (statement.step()) {
        session = StoredSession{statement.columnText(0), statement.columnText(1), fromMicros(statement.columnInt(2)),
                                fromMicros(statement.columnInt(3))};
    }
    statement.reset();
    return session;
}

void SqliteSessionStore::save(const StoredSession& session) {
    db_.cached("INSERT INTO auth_sessions (client, uid, secret_hash, auth_time_us, issued_us) VALUES (?, ?, ?, ?, ?) "
               "ON CONFLICT (client) DO UPDATE SET uid = excluded.uid, secret_hash = excluded.secret_hash, "
               "auth_time_us = excluded.auth_time_us, issued_us = excluded.issued_us")
        .bind(1, clientName_)
        .bind(2, session.uid)
        .bind(3, session.secretHash)
        .bind(4, std::int64_t{session.authTime.time_since_epoch().count()})
        .bind(5, std::int64_t{session.issuedAt.time_since_epoch().count()})
        .run();
}

void SqliteSessionStore::clear() {
    db_.cached("DELETE FROM auth_sessions WHERE client = ?").bind(1, clientName_).run();
}

}  // namespace quorvel::cloud_local
