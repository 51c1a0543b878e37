#pragma once

#include <optional>
#include <string>

#include "cloud_local/auth/session_store.h"
#include "cloud_local/core/sqlite_database.h"

namespace quorvel::cloud_local {

// Sessions in the server's database (table created when missing), one row per client name, so
// that a client of the same name finds its user still signed in after a restart.
class SqliteSessionStore final : public SessionStore {
public:
    SqliteSessionStore(SqliteDatabase& db, std::string clientName);

    std::optional<StoredSession> load() const override;
    void save(const StoredSession& session) override;
    void clear() override;

    const std::string& clientName() const { return clientName_; }

private:
    SqliteDatabase& db_;
    std::string clientName_;
};

}  // namespace quorvel::cloud_local
