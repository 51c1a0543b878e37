#include "cloud_local/storage/object_table.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "cloud_local/storage/object_path.h"

namespace quorvel::cloud_local::object_table {

namespace {

constexpr const char* kColumns =
    "path, bucket, content_type, custom_metadata, size, md5_hash, time_created, updated, generation, "
    "download_tokens, blob_name";

std::int64_t toMicros(WallClock::TimePoint time) { return time.time_since_epoch().count(); }

WallClock::TimePoint fromMicros(std::int64_t micros) {
    return WallClock::TimePoint(std::chrono::microseconds(micros));
}

std::string joinTokens(const std::vector<std::string>& tokens) {
    std::string joined;
    for (const auto& token : tokens) {
        if (!joined.empty()) {
            joined += ',';
        }
        joined += token;
    }
    return joined;
}

std::vector<std::string> splitTokens(std::string_view joined) {
    std::vector<std::string> tokens;
    while (!joined.empty()) {
        const std::size_t comma = joined.find(',');
        const std::string_view token = joined.substr(0, comma);
        if (!token.empty()) {
            tokens.emplace_back(token);
        }
        joined = comma == std::string_view::npos ? std::string_view() : joined.substr(comma + 1);
    }
    return tokens;
}

std::map<std::string, std::string> parseCustomMetadata(const std::string& text) {
    std::map<std::string, std::string> values;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (value.is_string()) {
                values.emplace(key, value.get<std::string>());
            }
        }
    }
    return values;
}

StoredObject readRow(const SqliteStatement& row) {
    StoredObject object;
    auto& metadata = object.metadata;
    metadata.fullPath = row.columnText(0);
    metadata.name = std::string(objectName(metadata.fullPath));
    metadata.bucket = row.columnText(1);
    if (!row.isNull(2)) {
        metadata.contentType = row.columnText(2);
    }
    metadata.customMetadata = parseCustomMetadata(row.columnText(3));
    metadata.size = row.columnInt(4);
    metadata.md5Hash = row.columnText(5);
    metadata.timeCreated = fromMicros(row.columnInt(6));
    metadata.updated = fromMicros(row.columnInt(7));
    object.generation = row.columnInt(8);
    object.downloadTokens = splitTokens(row.columnText(9));
    object.blobName = row.columnText(10);
    return object;
}

}  // namespace

void createSchema(SqliteDatabase& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS storage_objects ("
        " id INTEGER PRIMARY KEY,"
        " path TEXT NOT NULL UNIQUE,"
        " bucket TEXT NOT NULL,"
        " content_type TEXT,"
        " custom_metadata TEXT NOT NULL DEFAULT '{}',"
        " size INTEGER NOT NULL,"
        " md5_hash TEXT NOT NULL,"
        " time_created INTEGER NOT NULL,"
        " updated INTEGER NOT NULL,"
        " generation INTEGER NOT NULL,"
        " download_tokens TEXT NOT NULL DEFAULT '',"
        " blob_name TEXT NOT NULL UNIQUE)");
}

bool exists(SqliteDatabase& db) {
    auto& statement = db.cached("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'storage_objects'");
    const bool found = statement.step();
    statement.reset();
    return found;
}

std::optional<StoredObject> find(SqliteDatabase& db, std::string_view path) {
    auto& statement = db.cached(std::string("SELECT ") + kColumns + " FROM storage_objects WHERE path = ?");
    statement.bind(1, path);
    std::optional<StoredObject> object;
    if (statement.step()) {
        object = readRow(statement);
    }
    statement.reset();
    return object;
}

void upsert(SqliteDatabase& db, const StoredObject& object) {
    const auto& metadata = object.metadata;
    nlohmann::json custom = nlohmann::json::object();
    for (const auto& [key, value] : metadata.customMetadata) {
        custom[key] = value;
    }
    auto& statement = db.cached(std::string("INSERT INTO storage_objects (") + kColumns +
                                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                " ON CONFLICT (path) DO UPDATE SET bucket = excluded.bucket,"
                                " content_type = excluded.content_type, custom_metadata = excluded.custom_metadata,"
                                " size = excluded.size, md5_hash = excluded.md5_hash,"
                                " time_created = excluded.time_created, updated = excluded.updated,"
                                " generation = excluded.generation, download_tokens = excluded.download_tokens,"
                                " blob_name = excluded.blob_name");
    statement.bind(1, metadata.fullPath).bind(2, metadata.bucket);
    if (metadata.contentType) {
        statement.bind(3, *metadata.contentType);
    } else {
        statement.bindNull(3);
    }
    statement.bind(4, custom.dump())
        .bind(5, metadata.size)
        .bind(6, metadata.md5Hash)
        .bind(7, toMicros(metadata.timeCreated))
        .bind(8, toMicros(metadata.updated))
        .bind(9, object.generation)
        .bind(10, joinTokens(object.downloadTokens))
        .bind(11, object.blobName);
    statement.run();
    statement.reset();
}

bool erase(SqliteDatabase& db, std::string_view path) {
    auto& statement = db.cached("DELETE FROM storage_objects WHERE path = ?");
    statement.bind(1, path).run();
    statement.reset();
    return db.changes() > 0;
}

bool setDownloadTokens(SqliteDatabase& db, std::string_view path, const std::vector<std::string>& tokens) {
    auto& statement = db.cached("UPDATE storage_objects SET download_tokens = ? WHERE path = ?");
    statement.bind(1, joinTokens(tokens)).bind(2, path).run();
    statement.reset();
    return db.changes() > 0;
}

std::set<std::string> blobNames(SqliteDatabase& db) {
    auto& statement = db.cached("SELECT blob_name FROM storage_objects");
    std::set<std::string> names;
    while (statement.step()) {
        names.insert(statement.columnText(0));
    }
    statement.reset();
    return names;
}

std::optional<std::string> nextPath(SqliteDatabase& db, std::string_view from, bool inclusive,
                                    const std::optional<std::string>& before) {
    const std::string lower = inclusive ? "path >= ?1" : "path > ?1";
    auto& statement = db.cached("SELECT path FROM storage_objects WHERE " + lower +
                                (before ? " AND path < ?2" : "") + " ORDER BY path LIMIT 1");
    statement.bind(1, from);
    if (before) {
        statement.bind(2, *before);
    }
    std::optional<std::string> path;
    if (statement.step()) {
        path = statement.columnText(0);
    }
    statement.reset();
    return path;
}

}  // namespace quorvel::cloud_local::object_table
