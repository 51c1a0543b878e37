#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::cloud_local {

// A failure of SQLite: its primary result code (SQLITE_BUSY, SQLITE_CORRUPT...) and message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);
    int code() const noexcept { return code_; }
    // SQLITE_BUSY or SQLITE_LOCKED: another connection holds the lock.
    bool isBusy() const noexcept;

private:
    int code_;
};

// One prepared statement. Bind parameters are 1-based, columns 0-based; step() returns true
// while a row is available. Reusable after reset().
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bindBlob(int index, const void* data, std::size_t size);
    SqliteStatement& bindNull(int index);

    bool step();
    // Runs to completion, ignoring rows.
    void run();
    void reset();

    bool isNull(int column) const;
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    std::vector<std::uint8_t> columnBlob(int column) const;
    // A view of the blob valid until the next step() or reset().
    std::string_view columnBlobView(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

struct SqliteOptions {
    // How long a statement waits for another connection's lock before SQLITE_BUSY.
    int busyTimeoutMs = 5000;
    bool readOnly = false;
};

// One connection. A file database runs in WAL mode with synchronous=NORMAL, so every committed
// transaction survives a killed process; ":memory:" gives a private in-memory database.
class SqliteDatabase {
public:
    static constexpr std::string_view kInMemory = ":memory:";

    explicit SqliteDatabase(const std::string& file, SqliteOptions options = {});
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // Runs one or more statements without parameters.
    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // The statement for `sql`, prepared once per connection and reset before it is returned.
    SqliteStatement& cached(const std::string& sql);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    // PRAGMA data_version: changes when another connection commits.
    std::int64_t dataVersion();
    bool inTransaction() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// BEGIN IMMEDIATE on construction; rolls back unless commit() was called. Nesting is not
// supported: the store runs one transaction at a time per connection.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    ~SqliteTransaction();

    void commit();

private:
    SqliteDatabase& db_;
    bool open_ = true;
};

}  // namespace quorvel::cloud_local
