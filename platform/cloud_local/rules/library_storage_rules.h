#pragma once

#include <cstdint>

#include "cloud_local/rules/storage_rules.h"

namespace quorvel::cloud_local {

// The storage rules the document library relies on: everything under "users/{uid}/" belongs to
// that user alone (read, list, write, remove); uploads over kMaxUploadBytes are refused;
// every other path, and every request without a signed-in caller, is refused.
class LibraryStorageRules final : public StorageRules {
public:
    // 256 MiB, the library's largest file.
    static constexpr std::int64_t kMaxUploadBytes = 268'435'456;

    bool allows(const StorageAccessRequest& request) const override;
};

}  // namespace quorvel::cloud_local
