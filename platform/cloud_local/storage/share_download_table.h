#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cloud_local/core/sqlite_database.h"

namespace quorvel::cloud_local {

// One stored object opened to a public share link: "/share/<shareId>/<token>" serves the object
// at `objectPath` (whatever is stored there at the time of the request) until the share expires.
struct ShareDownloadGrant {
    std::string token;
    std::string shareId;
    std::string bucket;
    std::string objectPath;
    // Microseconds since the epoch (server wall clock).
    std::int64_t expiresAtMicros = 0;
    // Set by the server once the share's time has passed; the download server then answers 410.
    bool expired = false;

    friend bool operator==(const ShareDownloadGrant&, const ShareDownloadGrant&) = default;
};

// What a share download address asks for: "/share/<shareId>/<token>" (no query).
struct ShareDownloadTarget {
    std::string shareId;
    std::string token;
};

// The address prefix of share downloads.
inline constexpr std::string_view kShareDownloadPrefix = "/share/";

// Whether `target` is meant as a share download (begins with the prefix); the rest may still be
// malformed.
bool isShareDownloadTarget(std::string_view target);
// The share id and token of a well-formed share download address: two non-empty segments of
// letters, digits, '-' and '_', each at most 64 characters.
std::optional<ShareDownloadTarget> parseShareDownloadTarget(std::string_view target);

// The SQL of the share_downloads table, written by the server's connection and read by the
// download server's read-only one. Every statement binds its parameters.
namespace share_download_table {

void createSchema(SqliteDatabase& db);
bool exists(SqliteDatabase& db);

std::optional<ShareDownloadGrant> find(SqliteDatabase& db, std::string_view token);
// The grant of `shareId` for `objectPath`, when one was issued.
std::optional<ShareDownloadGrant> findFor(SqliteDatabase& db, std::string_view shareId, std::string_view objectPath);
void insert(SqliteDatabase& db, const ShareDownloadGrant& grant);
// Marks every grant whose time is at or before `nowMicros` expired; how many changed.
int expireDue(SqliteDatabase& db, std::int64_t nowMicros);
// The earliest time of a grant not yet expired.
std::optional<std::int64_t> nextExpiry(SqliteDatabase& db);
// Removes every grant of the share; how many.
int removeShare(SqliteDatabase& db, std::string_view shareId);

}  // namespace share_download_table

}  // namespace quorvel::cloud_local
