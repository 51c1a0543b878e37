#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/storage_port.h"
#include "cloud_local/core/sqlite_database.h"

namespace quorvel::cloud_local {

// One stored object as its metadata row holds it.
struct StoredObject {
    cloud::StorageMetadata metadata;
    // Raised by every write of the path (1 for the first).
    std::int64_t generation = 0;
    // Tokens that open the object's download address; empty until one is asked for.
    std::vector<std::string> downloadTokens;
    // The blob file in the blob folder that holds the bytes.
    std::string blobName;

    friend bool operator==(const StoredObject&, const StoredObject&) = default;
};

// The SQL of the storage_objects table, shared by the store's connection and the download
// server's read-only one. Every statement binds its parameters.
namespace object_table {

void createSchema(SqliteDatabase& db);
bool exists(SqliteDatabase& db);

std::optional<StoredObject> find(SqliteDatabase& db, std::string_view path);
// Inserts or replaces the row of object.metadata.fullPath.
void upsert(SqliteDatabase& db, const StoredObject& object);
bool erase(SqliteDatabase& db, std::string_view path);
bool setDownloadTokens(SqliteDatabase& db, std::string_view path, const std::vector<std::string>& tokens);
std::set<std::string> blobNames(SqliteDatabase& db);

// The smallest path after `from` (inclusive or not) and before `before` (none: no bound).
std::optional<std::string> nextPath(SqliteDatabase& db, std::string_view from, bool inclusive,
                                    const std::optional<std::string>& before);

}  // namespace object_table

}  // namespace quorvel::cloud_local
