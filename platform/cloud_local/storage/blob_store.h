#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/storage_port.h"
#include "cloud_local/core/sqlite_database.h"
#include "cloud_local/storage/blob_writer.h"
#include "cloud_local/storage/object_table.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// The server side of file storage: each object's metadata as a row of the server's database and
// its bytes as a file in the blob folder, named by the store (never by the object path).
//
// A write streams into a temporary file (BlobWriter), which commit() flushes, renames to a fresh
// blob name and then records in one SQLite transaction; a replaced object's old file goes after
// the commit. A killed process therefore never leaves a half-written object visible, at worst a
// blob file without a row, which the next open sweeps away.
//
// Single-threaded (the scheduler's thread); the download server reads the same rows through
// its own connection.
class BlobStore {
public:
    static constexpr std::string_view kBlobSuffix = ".blob";
    // Listing pages are at most this long.
    static constexpr int kMaxListResults = 1000;

    // Creates the table and the blob folder (user-only) when missing, then sweeps orphans. The
    // database outlives the store. Throws SqliteError or std::filesystem::filesystem_error.
    BlobStore(SqliteDatabase& db, std::filesystem::path blobFolder);
    BlobStore(const BlobStore&) = delete;
    BlobStore& operator=(const BlobStore&) = delete;

    const std::filesystem::path& blobFolder() const { return blobFolder_; }
    std::filesystem::path blobFile(const StoredObject& object) const { return blobFolder_ / object.blobName; }
    // Whether a file name in the blob folder is one the store names its blobs by.
    static bool isBlobFileName(std::string_view name);

    std::optional<StoredObject> find(std::string_view path);

    BlobWriter beginWrite() { return BlobWriter(blobFolder_); }
    // Stores the writer's bytes as `path`, replacing an object already there (a new generation,
    // created now, without download tokens). An absent content type is guessed from the path.
    // Throws std::invalid_argument for a path isValidObjectPath() refuses; on any failure the
    // bytes are gone and an old object stays as it was.
    StoredObject commit(BlobWriter writer, const std::string& path, const std::string& bucket,
                        const cloud::SettableMetadata& metadata, WallClock::TimePoint now);
    // beginWrite + append + commit, for bytes already in memory.
    StoredObject put(const std::string& path, const std::string& bucket, std::span<const std::uint8_t> bytes,
                     const cloud::SettableMetadata& metadata, WallClock::TimePoint now);
    // False when there was no such object.
    bool remove(std::string_view path);

    // The object's bytes. Throws std::system_error when its blob cannot be read in full.
    std::vector<std::uint8_t> readBytes(const StoredObject& object) const;

    // The object's first download token, made now when it has none; nothing when there is no
    // such object.
    std::optional<std::string> ensureDownloadToken(std::string_view path);
    // Drops every token, so that download addresses handed out so far stop working.
    bool revokeDownloadTokens(std::string_view path);

    // The objects (items) and sub-folders (prefixes) directly under `folder` ("" = root), both
    // as full paths in byte order, at most maxResults of them together (1..kMaxListResults),
    // continuing after pageToken. nextPageToken is set when more follow. Throws
    // std::invalid_argument for a folder, maxResults or page token it cannot use.
    cloud::ListResult list(std::string_view folder, int maxResults, const std::optional<std::string>& pageToken);

    // Removes temporary files and blob files that no row names; returns how many went.
    std::size_t sweepOrphans();

private:
    SqliteDatabase& db_;
    std::filesystem::path blobFolder_;
};

}  // namespace quorvel::cloud_local
