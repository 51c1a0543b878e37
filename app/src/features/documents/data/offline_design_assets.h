#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "cloud/storage_port.h"
#include "core/async/task.h"
#include "features/documents/data/offline_diagnostics.h"
#include "features/documents/domain/document.h"

namespace quorvel::documents {

struct OfflineDesignAssetCount {
    std::size_t cached = 0;
    std::size_t expected = 0;

    friend bool operator==(const OfflineDesignAssetCount&, const OfflineDesignAssetCount&) = default;
};

// Keeps the pictures of a design document beside its offline copy, in the folder "assets" of a
// document folder, each file named by the SHA-256 (lower-case hex) of its bytes. A picture
// already there with the right hash is not fetched again; a missing one is read from cloud
// storage ("users/<owner>/documents/<id>/assets/<hash>", at most 25 MiB), checked against its
// hash and written through a ".part" file.
//
// The storage port is borrowed (may be null: no picture can be fetched) and must outlive the
// running calls.
class OfflineDesignAssets {
public:
    OfflineDesignAssets(cloud::StoragePort* storage, OfflineDiagnostics diagnostics);

    // (pictures now kept, pictures the design lists). No design bytes, or bytes that are not a
    // design file, count as one picture missing. A picture that cannot be had is skipped with a
    // diagnostic. Errors other than a design format error propagate.
    Task<OfflineDesignAssetCount> cacheAssets(Document record, std::optional<std::vector<std::uint8_t>> designBytes,
                                              std::filesystem::path targetFolder);

private:
    // True when the picture is kept; false (with a diagnostic) when it was skipped.
    Task<bool> keepPicture(const Document& record, std::string hash, std::filesystem::path picturesFolder);

    cloud::StoragePort* storage_;
    OfflineDiagnostics diagnostics_;
};

}  // namespace quorvel::documents
