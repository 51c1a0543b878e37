#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "cloud/storage_port.h"
#include "cloud_local/core/request_auth.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

enum class StorageAccessKind { read, list, write, remove };

struct StorageAccessRequest {
    StorageAccessKind kind = StorageAccessKind::read;
    // The object path ("users/u1/documents/d1/document.pdf"); for list, the folder ("" = root).
    std::string path;
    std::optional<RequestAuth> auth;
    // The object as stored; null when it does not exist (and for list).
    const cloud::StorageMetadata* existing = nullptr;
    // write: what the upload sets and its size.
    std::optional<std::string> contentType;
    std::map<std::string, std::string> customMetadata;
    std::int64_t size = 0;
    WallClock::TimePoint time;
};

// The server-side rules of file storage. Download URLs carry their own token and do not pass
// through the rules.
class StorageRules {
public:
    virtual ~StorageRules() = default;
    virtual bool allows(const StorageAccessRequest& request) const = 0;
};

class OpenStorageRules final : public StorageRules {
public:
    bool allows(const StorageAccessRequest&) const override { return true; }
};

}  // namespace quorvel::cloud_local
