#include "features/documents/data/offline_document_cache.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/async/future_awaiter.h"
#include "core/design_format/design_asset_refs.h"
#include "core/preferences/preferences_errors.h"
#include "features/documents/data/offline_cache_constants.h"
#include "features/documents/data/offline_document_files.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/offline_local_time.h"
#include "features/documents/data/offline_payload_names.h"
#include "features/documents/data/offline_record_sealing.h"
#include "text/json_nesting.h"

// In the coroutines below, co_await stands alone: as a statement, an initializer or a co_return
// operand. g++ 12 loses the resumption of a task awaited inside a condition, and destroys a
// braced temporary in a co_await expression twice.

namespace quorvel::documents {

namespace fs = std::filesystem;

namespace {

// The preference maps are the cache's own writing; anything nested deeper is not one of them.
constexpr std::size_t kMaxStoredJsonDepth = 64;
constexpr std::string_view kOriginalStem = "original";
constexpr std::string_view kDefaultMainFileName = "pdf.pdf";
// The preference maps a removed document leaves.
constexpr std::array<std::string_view, 4> kRemovedEntryKeys{kOfflineMetadataKey, kOfflineTimestampsKey,
                                                             kOfflineRecoverySnapshotsKey, kOfflinePayloadStampsKey};

const WallClock& systemClock() {
    static const SystemWallClock clock;
    return clock;
}

const LocalTimeZone& systemZone() {
    static const SystemLocalTimeZone zone;
    return zone;
}

// A document id names one folder directly under the cache root, so it must be one usable path
// segment; anything else would reach outside the document's own folder.
void requireUsableId(const std::string& documentId) {
    if (documentId.empty() || documentId == "." || documentId == ".." ||
        documentId.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        throw std::invalid_argument("document id is not usable as a folder name");
    }
}

// The main file of a folder: `preferred` when it is there, else the first by name.
std::optional<fs::path> mainFileIn(const fs::path& folder, std::optional<std::string> preferred = std::nullopt) {
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && isMainFileName(entry.path().filename().string())) {
            candidates.push_back(entry.path());
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    if (preferred) {
        for (const fs::path& candidate : candidates) {
            if (candidate.filename() == *preferred) {
                return candidate;
            }
        }
    }
    return *std::min_element(candidates.begin(), candidates.end());
}

// Page images of a folder in page order: image_2 before image_10.
std::vector<fs::path> pageImagesIn(const fs::path& folder) {
    std::vector<std::pair<std::optional<std::size_t>, fs::path>> images;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.find("image_") != std::string::npos && !isPartialFileName(name)) {
            images.emplace_back(pageImageNumber(name), entry.path());
        }
    }
    std::sort(images.begin(), images.end(), [](const auto& left, const auto& right) {
        // Names without a number go last.
        const bool leftNumbered = left.first.has_value();
        const bool rightNumbered = right.first.has_value();
        if (leftNumbered != rightNumbered) {
            return leftNumbered;
        }
        if (leftNumbered && *left.first != *right.first) {
            return *left.first < *right.first;
        }
        return left.second < right.second;
    });
    std::vector<fs::path> paths;
    paths.reserve(images.size());
    for (auto& [number, path] : images) {
        paths.push_back(std::move(path));
    }
    return paths;
}

std::string jsonText(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

OfflineDocumentCache::OfflineDocumentCache(Scheduler& scheduler, PreferencesStore& preferences,
                                           fs::path applicationDocumentsFolder, OfflineDocumentCacheServices services)
    : scheduler_(scheduler),
      preferences_(preferences),
      root_(std::move(applicationDocumentsFolder) / std::string(kOfflineCacheFolderName)),
      clock_(services.clock != nullptr ? *services.clock : systemClock()),
      zone_(services.zone != nullptr ? *services.zone : systemZone()),
      sealer_(services.sealer),
      diagnostics_(services.diagnostics),
      shared_(services.shared != nullptr ? *services.shared : OfflineCacheSharedState::processWide()),
      fetcher_(std::move(services.http), services.diagnostics),
      designAssets_(services.storage, services.diagnostics) {}

std::string OfflineDocumentCache::mainFileExtension(std::string_view source, std::optional<std::string_view> mimeType) {
    return documents::mainFileExtension(source, mimeType);
}

fs::path OfflineDocumentCache::documentFolder(const std::string& documentId) const {
    requireUsableId(documentId);
    return root_ / documentId;
}

// ---- Public operations -----------------------------------------------------------------------

Future<bool> OfflineDocumentCache::cacheDocument(Document document) {
    ensureRoot();
    return withCacheLock(cacheDocumentLocked(std::move(document))).start(scheduler_);
}

Future<void> OfflineDocumentCache::updateCachedDocumentMetadata(Document document) {
    ensureRoot();
    return withCacheLock(updateMetadataLocked(std::move(document))).start(scheduler_);
}

Future<bool> OfflineDocumentCache::replaceCachedPdf(std::string documentId, std::vector<std::uint8_t> bytes) {
    ensureRoot();
    return withCacheLock(replaceCachedPdfLocked(std::move(documentId), std::move(bytes))).start(scheduler_);
}

Future<bool> OfflineDocumentCache::keepOriginal(std::string documentId) {
    ensureRoot();
    return withCacheLock(keepOriginalLocked(std::move(documentId))).start(scheduler_);
}

Future<void> OfflineDocumentCache::removeFromCache(std::string documentId) {
    ensureRoot();
    return withCacheLock(removeFromCacheUnlocked(std::move(documentId))).start(scheduler_);
}

Future<std::optional<Document>> OfflineDocumentCache::getCachedDocument(std::string documentId) {
    ensureRoot();
    return getCachedDocumentTask(std::move(documentId)).start(scheduler_);
}

Future<std::vector<Document>> OfflineDocumentCache::getAllCachedDocuments(std::string userId) {
    ensureRoot();
    return getAllCachedDocumentsTask(std::move(userId)).start(scheduler_);
}

Future<bool> OfflineDocumentCache::isDocumentCached(std::string documentId) {
    ensureRoot();
    return isDocumentCachedTask(std::move(documentId)).start(scheduler_);
}

Future<std::vector<std::string>> OfflineDocumentCache::getCachedDocumentIds() {
    return cachedDocumentIdsTask().start(scheduler_);
}

Future<std::set<std::string>> OfflineDocumentCache::pinnedDocumentIds() {
    return pinnedDocumentIdsTask().start(scheduler_);
}

Future<std::optional<fs::path>> OfflineDocumentCache::cachedDesignAssetPath(std::string documentId, std::string hash) {
    ensureRoot();
    return cachedDesignAssetPathTask(std::move(documentId), std::move(hash)).start(scheduler_);
}

// ---- Caching ---------------------------------------------------------------------------------

Task<bool> OfflineDocumentCache::cacheDocumentLocked(Document document) {
    std::exception_ptr failure;
    try {
        const fs::path folder = documentFolder(document.id);
        co_await stampLegacyPayload(document.id);
        co_await cacheDocumentMetadata(document);

        std::size_t expected = 0;
        std::size_t copied = 0;
        if (document.pdfPath && !document.pdfPath->empty()) {
            expected = 1;
            const bool fetched = co_await cacheFile(document.id, "pdf", *document.pdfPath, document.mimeType);
            if (fetched) {
                copied = 1;
                removeStaleMainFiles(document);
            }
        }
        for (std::size_t index = 0; index < document.imagePaths.size(); ++index) {
            ++expected;
            const bool fetched = co_await cacheFile(document.id, "image_" + std::to_string(index),
                                                    document.imagePaths[index], std::nullopt);
            if (fetched) {
                ++copied;
            }
        }
        if (isDesignDocumentRecord(document)) {
            const fs::path mainFile = folder / mainFileNameFor(document.pdfPath, document.mimeType);
            std::optional<std::vector<std::uint8_t>> designBytes;
            if (isExistingFile(mainFile)) {
                designBytes = readFileBytes(mainFile);
            }
            const OfflineDesignAssetCount pictures =
                co_await designAssets_.cacheAssets(document, std::move(designBytes), folder);
            expected += pictures.expected;
            copied += pictures.cached;
        }

        if (expected == 0 || copied == expected) {
            OfflinePayloadStamp stamp{document.integrityHash, document.version};
            co_await stampPayload(document.id, std::move(stamp));
            co_await updateCacheTimestamp(document.id);
            co_await createRecoverySnapshotUnlocked(document, std::string(kSnapshotReasonOfflinePin));
            co_await cleanupCacheIfNeeded();
            co_return true;
        }
        diagnose("Incomplete offline cache for " + document.id + ": " + std::to_string(copied) + "/" +
                 std::to_string(expected) + " files copied");
        co_return false;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error caching document " + document.id + ": " + offlineErrorText(failure));
    co_return false;
}

Task<bool> OfflineDocumentCache::cacheFile(std::string documentId, std::string kind, std::string source,
                                           std::optional<std::string> mimeType) {
    std::exception_ptr failure;
    try {
        const fs::path folder = documentFolder(documentId);
        fs::create_directories(folder);
        const std::optional<std::string_view> mime =
            mimeType ? std::optional<std::string_view>(*mimeType) : std::optional<std::string_view>();
        co_return co_await fetcher_.fetchTo(source, folder / payloadFileName(kind, source, mime));
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error caching file " + kind + " for document " + documentId + ": " + offlineErrorText(failure));
    co_return false;
}

void OfflineDocumentCache::removeStaleMainFiles(const Document& document) {
    try {
        const fs::path folder = documentFolder(document.id);
        const std::string expected = mainFileNameFor(document.pdfPath, document.mimeType);
        std::vector<fs::path> stale;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && isAnyMainFileName(name) && name != expected) {
                stale.push_back(entry.path());
            }
        }
        for (const fs::path& path : stale) {
            fs::remove(path);
        }
    } catch (const std::exception& error) {
        diagnose("Could not tidy the cache of " + document.id + ": " + error.what());
    }
}

Task<void> OfflineDocumentCache::updateMetadataLocked(Document document) {
    std::exception_ptr failure;
    try {
        co_await stampLegacyPayload(document.id);
        co_await cacheDocumentMetadata(document);
        co_await updateCacheTimestamp(document.id);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error updating cached document metadata " + document.id + ": " + offlineErrorText(failure));
}

Task<bool> OfflineDocumentCache::replaceCachedPdfLocked(std::string documentId, std::vector<std::uint8_t> bytes) {
    std::exception_ptr failure;
    fs::path partial;
    bool replaced = false;
    try {
        const fs::path folder = documentFolder(documentId);
        fs::create_directories(folder);
        const fs::path target = mainFileIn(folder).value_or(folder / std::string(kDefaultMainFileName));
        partial = partialPathOf(target);
        writeFileAtomically(target, bytes);
        OfflinePayloadStamp stamp{sha256Hex(bytes), std::nullopt};
        co_await stampPayload(documentId, std::move(stamp));
        co_await updateCacheTimestamp(documentId);
        replaced = isExistingFile(target) && fileSizeOrZero(target) == bytes.size();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        replaced = false;
        diagnose("Could not replace the cached PDF of " + documentId + ": " + offlineErrorText(failure));
    }
    if (!partial.empty()) {
        removeQuietly(partial);
    }
    co_return replaced;
}

Task<bool> OfflineDocumentCache::keepOriginalLocked(std::string documentId) {
    fs::path partial;
    bool kept = true;
    try {
        const fs::path folder = documentFolder(documentId);
        if (fs::is_directory(folder)) {
            bool hasOriginal = false;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                // A ".part" left by an interrupted copy is no original.
                if (entry.is_regular_file() && name.starts_with("original.") && !isPartialFileName(name)) {
                    hasOriginal = true;
                    break;
                }
            }
            const std::optional<fs::path> mainFile = hasOriginal ? std::nullopt : mainFileIn(folder);
            if (mainFile) {
                // pdf.docx is kept as original.docx.
                const fs::path original =
                    folder / (std::string(kOriginalStem) + mainFile->filename().string().substr(3));
                partial = partialPathOf(original);
                copyFileContents(*mainFile, partial);
                fs::rename(partial, original);
            }
        }
    } catch (const std::exception& error) {
        kept = false;
        diagnose("Could not keep the original of " + documentId + ": " + error.what());
    }
    if (!partial.empty()) {
        removeQuietly(partial);
    }
    co_return kept;
}

Task<void> OfflineDocumentCache::removeFromCacheUnlocked(std::string documentId) {
    std::exception_ptr failure;
    try {
        for (const std::string_view key : kRemovedEntryKeys) {
            Json map = co_await readMapForWrite(key);
            if (map.contains(documentId)) {
                map.erase(documentId);
                co_await writeMap(key, map);
            }
        }
        const fs::path folder = documentFolder(documentId);
        if (fs::exists(folder)) {
            fs::remove_all(folder);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error removing document " + documentId + " from cache: " + offlineErrorText(failure));
}

// ---- Reading ---------------------------------------------------------------------------------

Task<std::optional<Document>> OfflineDocumentCache::getCachedDocumentTask(std::string documentId) {
    std::exception_ptr failure;
    try {
        const Json metadata = co_await readMapLenient(kOfflineMetadataKey);
        const auto stored = metadata.find(documentId);
        if (stored == metadata.end() || stored->is_null()) {
            co_return std::nullopt;
        }
        co_return co_await resolveLocalPaths(readStoredRecord(*stored));
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error getting cached document " + documentId + ": " + offlineErrorText(failure));
    co_return std::nullopt;
}

Task<std::vector<Document>> OfflineDocumentCache::getAllCachedDocumentsTask(std::string userId) {
    std::exception_ptr failure;
    try {
        const Json metadata = co_await readMapLenient(kOfflineMetadataKey);
        std::vector<Document> documents;
        for (const auto& [documentId, stored] : metadata.items()) {
            std::optional<Document> record;
            try {
                record = readStoredRecord(stored);
            } catch (const std::exception& error) {
                diagnose("Error parsing cached document " + documentId + ": " + error.what());
            }
            // Documents of another user of this device never show.
            if (!record || record->userId != userId) {
                continue;
            }
            std::optional<Document> resolved = co_await resolveLocalPaths(std::move(*record));
            if (resolved) {
                documents.push_back(std::move(*resolved));
            }
        }
        co_return documents;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error getting all cached documents: " + offlineErrorText(failure));
    co_return std::vector<Document>{};
}

Task<bool> OfflineDocumentCache::isDocumentCachedTask(std::string documentId) {
    bool cached = false;
    try {
        const bool kept = co_await keepsEntry(documentId);
        if (kept) {
            const std::optional<Document> document = co_await getCachedDocumentTask(documentId);
            cached = document.has_value();
        }
    } catch (...) {
        cached = false;  // treated as not cached
    }
    co_return cached;
}

Task<std::vector<std::string>> OfflineDocumentCache::cachedDocumentIdsTask() {
    std::exception_ptr failure;
    try {
        const Json metadata = co_await readMapForWrite(kOfflineMetadataKey);
        std::vector<std::string> ids;
        ids.reserve(metadata.size());
        for (const auto& [documentId, stored] : metadata.items()) {
            ids.push_back(documentId);
        }
        co_return ids;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error getting cached document IDs: " + offlineErrorText(failure));
    co_return std::vector<std::string>{};
}

Task<std::set<std::string>> OfflineDocumentCache::pinnedDocumentIdsTask() {
    std::optional<std::vector<std::string>> pinned;
    try {
        pinned = co_await preferences_.getStringList(std::string(kPinnedOfflineIdsKey));
    } catch (const PreferenceTypeMismatch&) {
        // An entry of another type is no list of pins; a failing store still fails the call.
        diagnose("Pinned document ids are not a list");
    }
    if (!pinned) {
        co_return std::set<std::string>{};
    }
    co_return std::set<std::string>(pinned->begin(), pinned->end());
}

Task<std::optional<fs::path>> OfflineDocumentCache::cachedDesignAssetPathTask(std::string documentId,
                                                                              std::string hash) {
    if (!design_format::isDesignAssetHash(hash)) {
        co_return std::nullopt;
    }
    try {
        const fs::path picture = documentFolder(documentId) / std::string(kOfflineAssetsFolderName) / hash;
        if (isExistingFile(picture)) {
            co_return picture;
        }
    } catch (const std::exception& error) {
        diagnose("Design picture copy of " + documentId + " unreadable: " + error.what());
    }
    co_return std::nullopt;
}

Task<std::optional<Document>> OfflineDocumentCache::resolveLocalPaths(Document record) {
    const std::string documentId = record.id;
    std::exception_ptr failure;
    try {
        const fs::path folder = documentFolder(record.id);
        if (!fs::is_directory(folder)) {
            co_return std::nullopt;
        }
        const bool hasPdfPath = record.pdfPath && !record.pdfPath->empty();
        const std::string expectedName = mainFileNameFor(record.pdfPath, record.mimeType);
        std::optional<fs::path> mainFile = mainFileIn(folder, expectedName);
        if (mainFile && hasPdfPath && mainFile->filename() != expectedName) {
            // The record now calls for another extension (its MIME type changed).
            const fs::path expected = folder / expectedName;
            try {
                fs::rename(*mainFile, expected);
                mainFile = expected;
            } catch (const std::exception& error) {
                diagnose("Cached file of " + record.id + " not renamed: " + error.what());
            }
        }
        std::optional<std::string> localMain;
        if (mainFile && isExistingFile(*mainFile)) {
            localMain = mainFile->string();
        }
        std::vector<std::string> localImages;
        for (const fs::path& image : pageImagesIn(folder)) {
            if (isExistingFile(image)) {
                localImages.push_back(image.string());
            }
        }
        if ((hasPdfPath && !localMain) || localImages.size() < record.imagePaths.size()) {
            co_return std::nullopt;
        }

        const std::optional<OfflinePayloadStamp> stamp = co_await payloadStampOf(record.id);
        Document resolved = std::move(record);
        resolved.pdfPath = localMain;
        if (!localImages.empty()) {
            resolved.imagePaths = std::move(localImages);
        }
        if (stamp) {
            resolved.integrityHash = stamp->integrityHash;
            if (stamp->version) {
                resolved.version = *stamp->version;
            }
        }
        co_return resolved;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error resolving local paths for " + documentId + ": " + offlineErrorText(failure));
    co_return std::nullopt;
}

Document OfflineDocumentCache::readStoredRecord(const Json& stored) const {
    return Document::fromJson(openOfflineRecord(stored, sealer_));
}

// ---- Preference entries ----------------------------------------------------------------------

Task<OfflineDocumentCache::Json> OfflineDocumentCache::readMapForWrite(std::string_view key) {
    const std::optional<std::string> text = co_await preferences_.getString(std::string(key));
    if (!text) {
        co_return Json::object();
    }
    Json parsed = text::jsonNestingWithin(*text, kMaxStoredJsonDepth) ? Json::parse(*text, nullptr, false)
                                                                       : Json(Json::value_t::discarded);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw std::runtime_error("the entry " + std::string(key) + " is not a JSON object");
    }
    co_return parsed;
}

Task<OfflineDocumentCache::Json> OfflineDocumentCache::readMapLenient(std::string_view key) {
    std::optional<Json> map;
    try {
        map = co_await readMapForWrite(key);
    } catch (...) {
        // A damaged or unreadable entry reads as empty.
    }
    co_return map ? std::move(*map) : Json::object();
}

Task<void> OfflineDocumentCache::writeMap(std::string_view key, const Json& map) {
    co_await preferences_.setString(std::string(key), jsonText(map));
}

Task<void> OfflineDocumentCache::setMapEntry(std::string_view key, std::string documentId, Json value) {
    Json map = co_await readMapForWrite(key);
    map[documentId] = std::move(value);
    co_await writeMap(key, map);
}

Task<void> OfflineDocumentCache::cacheDocumentMetadata(const Document& document) {
    co_await setMapEntry(kOfflineMetadataKey, document.id, sealOfflineRecord(document.toJson(), sealer_));
}

Task<void> OfflineDocumentCache::updateCacheTimestamp(std::string documentId) {
    co_await setMapEntry(kOfflineTimestampsKey, std::move(documentId), Json(nowText()));
}

Task<void> OfflineDocumentCache::stampPayload(std::string documentId, OfflinePayloadStamp stamp) {
    co_await setMapEntry(kOfflinePayloadStampsKey, std::move(documentId), stamp.toJson());
}

Task<void> OfflineDocumentCache::stampLegacyPayload(std::string documentId) {
    const Json stamps = co_await readMapForWrite(kOfflinePayloadStampsKey);
    if (stamps.contains(documentId)) {
        co_return;
    }
    const Json metadata = co_await readMapForWrite(kOfflineMetadataKey);
    const auto stored = metadata.find(documentId);
    if (stored == metadata.end() || !stored->is_object()) {
        co_return;
    }
    // Entries cached before stamps existed keep the revision their payload came from.
    Json legacy = Json::object();
    legacy["integrity_hash"] = stored->contains("integrity_hash") ? (*stored)["integrity_hash"] : Json();
    legacy["version"] = stored->contains("version") ? (*stored)["version"] : Json();
    const OfflinePayloadStamp stamp = OfflinePayloadStamp::fromJson(legacy).value_or(OfflinePayloadStamp{});
    co_await stampPayload(std::move(documentId), stamp);
}

Task<std::optional<OfflinePayloadStamp>> OfflineDocumentCache::payloadStampOf(std::string documentId) {
    const Json stamps = co_await readMapLenient(kOfflinePayloadStampsKey);
    const auto stored = stamps.find(documentId);
    if (stored == stamps.end()) {
        co_return std::nullopt;
    }
    co_return OfflinePayloadStamp::fromJson(*stored);
}

Task<bool> OfflineDocumentCache::keepsEntry(std::string documentId) {
    const Json metadata = co_await readMapLenient(kOfflineMetadataKey);
    co_return metadata.contains(documentId);
}

// ---- Small helpers ---------------------------------------------------------------------------

void OfflineDocumentCache::ensureRoot() const noexcept {
    std::error_code error;
    fs::create_directories(root_, error);
}

std::string OfflineDocumentCache::nowText() const {
    return formatLocalTimestamp(clock_.now(), zone_);
}

void OfflineDocumentCache::diagnose(const std::string& line) const {
    if (diagnostics_) {
        diagnostics_(line);
    }
}

}  // namespace quorvel::documents
