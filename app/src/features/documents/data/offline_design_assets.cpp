#include "features/documents/data/offline_design_assets.h"

#include <exception>
#include <string>
#include <utility>

#include "core/async/future_awaiter.h"
#include "core/design_format/design_file.h"
#include "core/design_format/design_file_format_exception.h"
#include "core/design_format/design_names.h"
#include "features/documents/data/offline_cache_constants.h"
#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {

namespace fs = std::filesystem;

OfflineDesignAssets::OfflineDesignAssets(cloud::StoragePort* storage, OfflineDiagnostics diagnostics)
    : storage_(storage), diagnostics_(std::move(diagnostics)) {}

Task<OfflineDesignAssetCount> OfflineDesignAssets::cacheAssets(Document record,
                                                                std::optional<std::vector<std::uint8_t>> designBytes,
                                                                fs::path targetFolder) {
    if (!designBytes) {
        co_return OfflineDesignAssetCount{0, 1};
    }
    std::optional<design_format::DesignFile> design;
    try {
        design.emplace(design_format::DesignFile::decode(std::span<const std::uint8_t>(*designBytes)));
    } catch (const design_format::DesignFileFormatException& error) {
        if (diagnostics_) {
            diagnostics_("Design " + record.id + " not readable for its pictures: " + error.message());
        }
        co_return OfflineDesignAssetCount{0, 1};
    }
    const fs::path picturesFolder = targetFolder / std::string(kOfflineAssetsFolderName);
    OfflineDesignAssetCount count{0, design->assets().size()};
    for (const design_format::DesignFileAsset& asset : design->assets()) {
        const bool kept = co_await keepPicture(record, asset.sha256, picturesFolder);
        if (kept) {
            ++count.cached;
        }
    }
    co_return count;
}

Task<bool> OfflineDesignAssets::keepPicture(const Document& record, std::string hash, fs::path picturesFolder) {
    const fs::path picture = picturesFolder / hash;
    std::exception_ptr failure;
    bool kept = false;
    try {
        if (isExistingFile(picture) && sha256Hex(readFileBytes(picture)) == hash) {
            co_return true;
        }
        std::vector<std::uint8_t> data;
        if (storage_ != nullptr) {
            data = co_await storage_->getBytes(design_format::designAssetStoragePath(record.id, record.userId, hash),
                                               kMaxDesignPictureBytes);
        }
        if (data.empty() || sha256Hex(data) != hash) {
            if (diagnostics_) {
                diagnostics_("Picture " + hash + " of " + record.id + " not kept");
            }
            co_return false;
        }
        fs::create_directories(picturesFolder);
        writeFileAtomically(picture, data);
        kept = true;
    } catch (...) {
        failure = std::current_exception();
    }
    removeQuietly(partialPathOf(picture));
    if (failure && diagnostics_) {
        diagnostics_("Picture " + hash + " of " + record.id + " not kept: " + offlineErrorText(failure));
    }
    co_return kept;
}

}  // namespace quorvel::documents
