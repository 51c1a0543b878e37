#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"

namespace quorvel::cloud {

// An object in file storage as the service describes it.
struct StorageMetadata {
    // "users/u1/scans/a.pdf"; name is the last segment.
    std::string fullPath;
    std::string name;
    std::string bucket;
    std::optional<std::string> contentType;
    std::map<std::string, std::string> customMetadata;
    std::int64_t size = 0;
    // Base64 of the MD5 digest of the content.
    std::string md5Hash;
    WallClock::TimePoint timeCreated;
    WallClock::TimePoint updated;

    friend bool operator==(const StorageMetadata&, const StorageMetadata&) = default;
};

// What an upload sets; an absent content type is guessed from the name or stays unset.
struct SettableMetadata {
    std::optional<std::string> contentType;
    std::map<std::string, std::string> customMetadata;

    friend bool operator==(const SettableMetadata&, const SettableMetadata&) = default;
};

enum class TaskState { running, paused, success, canceled, error };

struct TaskSnapshot {
    std::int64_t bytesTransferred = 0;
    std::int64_t totalBytes = 0;
    TaskState state = TaskState::running;
    // Set once the upload succeeded.
    std::optional<StorageMetadata> metadata;

    friend bool operator==(const TaskSnapshot&, const TaskSnapshot&) = default;
};

// A running upload: its progress, its outcome and a way to stop it. Cheap to copy; every copy
// controls the same upload.
class StorageTask {
public:
    StorageTask(Future<StorageMetadata> result, Stream<TaskSnapshot> progress, std::function<bool()> canceller)
        : result_(std::move(result)), progress_(std::move(progress)), canceller_(std::move(canceller)) {}

    // The stored object's metadata; fails with StorageFailure ("canceled" after cancel(),
    // "unauthorized", "quota-exceeded", "retry-limit-exceeded"...).
    const Future<StorageMetadata>& result() const { return result_; }
    // A snapshot per progress step, the last one with the final state; then done.
    const Stream<TaskSnapshot>& progress() const { return progress_; }
    // Stops the upload; false when it had already finished.
    bool cancel() const { return canceller_ ? canceller_() : false; }

private:
    Future<StorageMetadata> result_;
    Stream<TaskSnapshot> progress_;
    std::function<bool()> canceller_;
};

struct ListOptions {
    // At most this many items and prefixes per page (the service allows up to 1000).
    std::optional<int> maxResults;
    std::optional<std::string> pageToken;
};

// One level of a folder: the objects in it and the sub-folders ("prefixes") below it.
struct ListResult {
    std::vector<std::string> items;
    std::vector<std::string> prefixes;
    std::optional<std::string> nextPageToken;

    friend bool operator==(const ListResult&, const ListResult&) = default;
};

// File storage by object path. Failures are StorageFailure with the hosted service's codes:
// "object-not-found", "unauthorized", "canceled", "quota-exceeded", "unauthenticated",
// "retry-limit-exceeded", "unknown".
class StoragePort {
public:
    virtual ~StoragePort() = default;

    virtual StorageTask putBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                 SettableMetadata metadata = {}) = 0;
    // Reads the file as the upload goes; fails "unknown" when it cannot be read.
    virtual StorageTask putFile(const std::string& path, const std::filesystem::path& file,
                                SettableMetadata metadata = {}) = 0;
    // The whole object; fails "unknown" with "the maximum allowed buffer size was exceeded."
    // when it is larger than maxSize bytes.
    virtual Future<std::vector<std::uint8_t>> getBytes(const std::string& path, std::int64_t maxSize) = 0;
    virtual Future<StorageMetadata> getMetadata(const std::string& path) = 0;
    // Fails "object-not-found" when there is no such object.
    virtual Future<void> remove(const std::string& path) = 0;
    // The objects and sub-folders directly under `folder` ("" for the root).
    virtual Future<ListResult> list(const std::string& folder, ListOptions options = {}) = 0;
    // A URL that reads the object without signing in, until the object's token is revoked.
    virtual Future<std::string> downloadUrl(const std::string& path) = 0;
};

}  // namespace quorvel::cloud
