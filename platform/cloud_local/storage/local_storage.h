#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "cloud/storage_port.h"
#include "cloud_local/core/reachability.h"
#include "cloud_local/core/request_auth.h"
#include "cloud_local/rules/storage_rules.h"
#include "cloud_local/storage/blob_store.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// One client's file storage over the server's BlobStore. Every call runs on the scheduler
// (its future completes through a posted callback, never inside the call) and passes the
// storage rules as the caller of that moment; the server caller is not restricted. While the
// client is unreachable every call fails "retry-limit-exceeded".
//
// Uploads go in chunks of kChunkBytes, one scheduler step and one progress snapshot each, so
// progress shows and cancel() takes effect between chunks; a canceled or failed upload stores
// nothing. Objects replaced by an upload lose their download tokens, as a new generation does
// on the hosted service.
//
// Single-threaded (the scheduler's thread). Work still queued when the port is destroyed fails
// "canceled".
class LocalStorage final : public cloud::StoragePort {
public:
    static constexpr std::size_t kChunkBytes = 256 * 1024;
    // maxResults when a listing does not give one.
    static constexpr int kDefaultMaxResults = BlobStore::kMaxListResults;

    // The references outlive the port. downloadBaseUrl is the download server's
    // "http://127.0.0.1:<port>".
    LocalStorage(BlobStore& store, const StorageRules& rules, CallerSource caller, Reachability& reachability,
                 Scheduler& scheduler, WallClock& clock, std::string bucket, std::string downloadBaseUrl);
    ~LocalStorage() override;
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    cloud::StorageTask putBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                cloud::SettableMetadata metadata = {}) override;
    cloud::StorageTask putFile(const std::string& path, const std::filesystem::path& file,
                               cloud::SettableMetadata metadata = {}) override;
    Future<std::vector<std::uint8_t>> getBytes(const std::string& path, std::int64_t maxSize) override;
    Future<cloud::StorageMetadata> getMetadata(const std::string& path) override;
    Future<void> remove(const std::string& path) override;
    // maxResults outside 1..1000 fails "invalid-argument" as the hosted client refuses it; a page
    // token that did not come from the same folder's listing fails "unknown".
    Future<cloud::ListResult> list(const std::string& folder, cloud::ListOptions options = {}) override;
    Future<std::string> downloadUrl(const std::string& path) override;

private:
    struct Impl;
    struct Upload;

    cloud::StorageTask startUpload(std::shared_ptr<Upload> upload);

    std::shared_ptr<Impl> impl_;
};

}  // namespace quorvel::cloud_local
