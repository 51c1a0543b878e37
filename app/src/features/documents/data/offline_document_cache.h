#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/storage_port.h"
#include "core/async/future.h"
#include "core/async/future_awaiter.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/preferences/preferences_store.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/offline_cache_shared_state.h"
#include "features/documents/data/offline_design_assets.h"
#include "features/documents/data/offline_diagnostics.h"
#include "features/documents/data/offline_http_download.h"
#include "features/documents/data/offline_payload_fetcher.h"
#include "features/documents/data/offline_payload_stamp.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_content_sealer.h"

namespace quorvel::documents {

// What an OfflineDocumentCache works with besides its scheduler, preferences and folder. Every
// pointer is borrowed and must outlive the cache; a null one takes the default named beside it.
struct OfflineDocumentCacheServices {
    // Current time for timestamps, snapshots and the age limit (default: the system clock).
    const WallClock* clock = nullptr;
    // The zone the stored times are local to (default: the process's zone).
    const LocalTimeZone* zone = nullptr;
    // Seals and opens the three long texts of a stored record (default: none; records are kept
    // in the clear and sealed values read as null, as on a device without the document key).
    const DocumentContentSealer* sealer = nullptr;
    // Where design pictures are fetched from (default: nowhere; they count as missing).
    cloud::StoragePort* storage = nullptr;
    // Downloads of payloads at web addresses (default: none; such payloads count as missing).
    OfflineHttpDownloadFactory http;
    // Debug lines of swallowed failures (default: dropped).
    OfflineDiagnostics diagnostics;
    // The writer lock and the running refreshes (default: the process-wide ones).
    OfflineCacheSharedState* shared = nullptr;
};

// The device copies of library documents, so that they can be listed, opened and edited without
// a connection. Per document: its record (the JSON form, long texts sealed) in the preference
// entry "offline_document_cache_metadata", its payload (main file "pdf.<ext>", page images
// "image_<n>.<ext>", a design's pictures in "assets", a kept "original.<ext>") in the folder
// <documents folder>/offline_cache/<document id>, the payload's stamp, the time it was last
// cached, and up to ten recovery snapshots. Pinned documents are listed by the library screens
// in "pinned_offline_ids" and only read here.
//
// Every instance over the same folder and preferences sees the same cache: writers
// (cacheDocument, updateCachedDocumentMetadata, replaceCachedPdf, keepOriginal, removeFromCache,
// createRecoverySnapshot and the commit of refreshPinnedPayload) run one at a time across all
// instances in the order they were called, through the shared writer lock. Readers take no lock.
//
// The cache keeps documents of every user of the device apart only by owner: the listing
// (getAllCachedDocuments) gives the documents of one user; lookups by id do not check the owner,
// so callers that hand a copy to someone check `userId` themselves.
//
// No operation fails its future except pinnedDocumentIds (a failing preferences store) and
// restoreRecoverySnapshot (a stored snapshot that is not a record); every other failure becomes
// the result named below, with a diagnostic. Use on the scheduler's thread; the cache must outlive
// its running operations.
class OfflineDocumentCache {
public:
    OfflineDocumentCache(Scheduler& scheduler, PreferencesStore& preferences,
                         std::filesystem::path applicationDocumentsFolder, OfflineDocumentCacheServices services = {});
    OfflineDocumentCache(const OfflineDocumentCache&) = delete;
    OfflineDocumentCache& operator=(const OfflineDocumentCache&) = delete;

    // The main file's extension with its dot, from the source's MIME type or file name.
    static std::string mainFileExtension(std::string_view source, std::optional<std::string_view> mimeType);

    // <application documents folder>/offline_cache, and the folder of one document in it. An id
    // that is not one usable folder name ("", ".", "..", or with "/", "\" or NUL) throws
    // std::invalid_argument; the operations below treat such an id as their failure.
    const std::filesystem::path& cacheRoot() const noexcept { return root_; }
    std::filesystem::path documentFolder(const std::string& documentId) const;

    // ---- Writers (under the lock) -----------------------------------------------------------

    // Stores the record, then copies its main file, page images and (for a design) pictures.
    // True when the whole payload is in the cache; then stamps it, records the time, makes an
    // "offline_pin" snapshot and runs the upkeep limits. A partial copy gives false and keeps the
    // record and the files copied.
    Future<bool> cacheDocument(Document document);
    // Stores the record and its time; the payload and its stamp stay, so a newer record reads
    // as stale until its payload is cached.
    Future<void> updateCachedDocumentMetadata(Document document);
    // Writes new main file bytes in place (creating the folder and "pdf.pdf" when there is no
    // main file) and stamps their SHA-256. True when the main file holds exactly these bytes.
    Future<bool> replaceCachedPdf(std::string documentId, std::vector<std::uint8_t> bytes);
    // Keeps a copy of the main file as "original.<ext>" unless one is kept already. True when an
    // original is kept or there is nothing to keep.
    Future<bool> keepOriginal(std::string documentId);
    // Forgets the record, stamp, time and snapshots, and deletes the document folder. The pinned
    // list stays.
    Future<void> removeFromCache(std::string documentId);

    // ---- Readers ------------------------------------------------------------------------------

    // The cached record with its local paths and the payload's hash and version; none when it is
    // not cached, its files are missing or it cannot be read.
    Future<std::optional<Document>> getCachedDocument(std::string documentId);
    // Every cached document of `userId` that resolves, in stored order.
    Future<std::vector<Document>> getAllCachedDocuments(std::string userId);
    Future<bool> isDocumentCached(std::string documentId);
    // The ids of all entries, in stored order.
    Future<std::vector<std::string>> getCachedDocumentIds();
    // The ids the user pinned for offline use. Fails when the preferences store fails.
    Future<std::set<std::string>> pinnedDocumentIds();
    // The kept design picture of that hash (64 lower-case hex digits), or none.
    Future<std::optional<std::filesystem::path>> cachedDesignAssetPath(std::string documentId, std::string hash);

    // ---- Upkeep -----------------------------------------------------------------------------

    // Brings the pinned copy of a document up to `document` (its current cloud record) without
    // ever leaving a half-updated copy: the payload is downloaded into a staging folder, and only
    // the commit runs under the lock. False when the document is not pinned, not cached, already
    // current, has no payload, a download fails, a picture is missing, or the same document is
    // being refreshed already.
    Future<bool> refreshPinnedPayload(Document document);
    // Total bytes of all files below the cache root; 0 when there is none or on error.
    Future<std::uintmax_t> getCacheSize();
    // A "manual_recovery_point" snapshot of the record; its id, or none.
    Future<std::optional<std::string>> createRecoverySnapshot(Document document);
    // The document's snapshots ({"id", "reason", "createdAt", "document"}), newest first.
    Future<std::vector<nlohmann::ordered_json>> getRecoverySnapshots(std::string documentId);
    // The record of that snapshot, or none. Fails with DocumentFormatError when the stored record
    // cannot be read as a Document.
    Future<std::optional<Document>> restoreRecoverySnapshot(std::string documentId, std::string snapshotId);

private:
    using Json = nlohmann::ordered_json;

    // Runs `action` under the writer lock.
    template <class T>
    Task<T> withCacheLock(Task<T> action);

    // Bodies of the public operations.
    Task<bool> cacheDocumentLocked(Document document);
    Task<void> updateMetadataLocked(Document document);
    Task<bool> replaceCachedPdfLocked(std::string documentId, std::vector<std::uint8_t> bytes);
    Task<bool> keepOriginalLocked(std::string documentId);
    Task<std::optional<Document>> getCachedDocumentTask(std::string documentId);
    Task<std::vector<Document>> getAllCachedDocumentsTask(std::string userId);
    Task<bool> isDocumentCachedTask(std::string documentId);
    Task<std::vector<std::string>> cachedDocumentIdsTask();
    Task<std::set<std::string>> pinnedDocumentIdsTask();
    Task<std::optional<std::filesystem::path>> cachedDesignAssetPathTask(std::string documentId, std::string hash);
    Task<bool> refreshPinnedPayloadTask(Document document);
    Task<bool> refreshPinnedPayloadSteps(Document document, std::filesystem::path staging);
    Task<bool> commitRefreshLocked(Document document, std::filesystem::path staging,
                                   std::vector<std::string> names);
    Task<std::vector<nlohmann::ordered_json>> recoverySnapshotsTask(std::string documentId);
    Task<std::optional<Document>> restoreRecoverySnapshotTask(std::string documentId, std::string snapshotId);

    // Internals that run under the lock held by their caller (the lock is not re-entrant).
    Task<void> removeFromCacheUnlocked(std::string documentId);
    Task<std::optional<std::string>> createRecoverySnapshotUnlocked(Document document, std::string reason);
    Task<void> cleanupCacheIfNeeded();
    Task<void> removeOldestDocuments(std::size_t count);
    Task<void> removeExpiredDocuments();
    Task<bool> cacheFile(std::string documentId, std::string kind, std::string source,
                         std::optional<std::string> mimeType);
    void removeStaleMainFiles(const Document& document);

    // Preference maps. A missing entry reads as an empty object; an entry that is not a JSON
    // object (or a store failure) reads as empty for readers and fails writers, leaving it as it
    // was.
    Task<Json> readMapLenient(std::string_view key);
    Task<Json> readMapForWrite(std::string_view key);
    Task<void> writeMap(std::string_view key, const Json& map);
    Task<void> setMapEntry(std::string_view key, std::string documentId, Json value);

    Task<void> cacheDocumentMetadata(const Document& document);
    Task<void> updateCacheTimestamp(std::string documentId);
    Task<void> stampPayload(std::string documentId, OfflinePayloadStamp stamp);
    Task<void> stampLegacyPayload(std::string documentId);
    Task<std::optional<OfflinePayloadStamp>> payloadStampOf(std::string documentId);
    Task<bool> keepsEntry(std::string documentId);

    // A stored record read back as a Document with its local paths, or none.
    Task<std::optional<Document>> resolveLocalPaths(Document record);
    // The stored JSON of one entry opened and read; throws when it is not a record.
    Document readStoredRecord(const Json& stored) const;

    void ensureRoot() const noexcept;
    std::uintmax_t cacheSizeNow() const;
    std::string nowText() const;
    void diagnose(const std::string& line) const;

    Scheduler& scheduler_;
    PreferencesStore& preferences_;
    std::filesystem::path root_;
    const WallClock& clock_;
    const LocalTimeZone& zone_;
    const DocumentContentSealer* sealer_;
    OfflineDiagnostics diagnostics_;
    OfflineCacheSharedState& shared_;
    OfflinePayloadFetcher fetcher_;
    OfflineDesignAssets designAssets_;
};

template <class T>
Task<T> OfflineDocumentCache::withCacheLock(Task<T> action) {
    // The turn is taken when the caller asks (start() runs up to here at once), so writers run in
    // the order they were called; leaving this frame, also by an error, hands the lock on.
    OfflineCacheLock::Turn turn = shared_.lock().take(scheduler_);
    co_await turn.ready;
    if constexpr (std::is_void_v<T>) {
        co_await std::move(action);
    } else {
        co_return co_await std::move(action);
    }
}

}  // namespace quorvel::documents
