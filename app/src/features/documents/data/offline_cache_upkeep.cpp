// The upkeep half of OfflineDocumentCache: the refresh of pinned copies, the limits of the cache
// (count, size, age) and the recovery snapshots of cached records. As in the other half,
// co_await stands alone (g++ 12 mishandles it inside conditions and around braced temporaries).

#include "features/documents/data/offline_document_cache.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "features/documents/data/offline_cache_constants.h"
#include "features/documents/data/offline_document_files.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/offline_local_time.h"
#include "features/documents/data/offline_payload_names.h"
#include "features/documents/data/offline_record_sealing.h"

namespace quorvel::documents {

namespace fs = std::filesystem;

// ---- Public operations -----------------------------------------------------------------------

Future<bool> OfflineDocumentCache::refreshPinnedPayload(Document document) {
    ensureRoot();
    return refreshPinnedPayloadTask(std::move(document)).start(scheduler_);
}

Future<std::uintmax_t> OfflineDocumentCache::getCacheSize() {
    return makeReadyFuture(scheduler_, cacheSizeNow());
}

Future<std::optional<std::string>> OfflineDocumentCache::createRecoverySnapshot(Document document) {
    ensureRoot();
    return withCacheLock(createRecoverySnapshotUnlocked(std::move(document), std::string(kSnapshotReasonManual)))
        .start(scheduler_);
}

Future<std::vector<nlohmann::ordered_json>> OfflineDocumentCache::getRecoverySnapshots(std::string documentId) {
    return recoverySnapshotsTask(std::move(documentId)).start(scheduler_);
}

Future<std::optional<Document>> OfflineDocumentCache::restoreRecoverySnapshot(std::string documentId,
                                                                              std::string snapshotId) {
    return restoreRecoverySnapshotTask(std::move(documentId), std::move(snapshotId)).start(scheduler_);
}

// ---- Pinned refresh --------------------------------------------------------------------------

Task<bool> OfflineDocumentCache::refreshPinnedPayloadTask(Document document) {
    const std::string documentId = document.id;
    if (!shared_.beginRefresh(documentId)) {
        co_return false;
    }
    fs::path staging;
    bool refreshed = false;
    std::exception_ptr failure;
    try {
        documentFolder(documentId);  // refuses an id that is no folder name
        staging = root_ / (std::string(kOfflineRefreshFolderPrefix) + documentId);
        refreshed = co_await refreshPinnedPayloadSteps(std::move(document), staging);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        refreshed = false;
        diagnose("Pinned copy of " + documentId + " not refreshed: " + offlineErrorText(failure));
    }
    shared_.endRefresh(documentId);
    if (!staging.empty()) {
        removeQuietly(staging);
    }
    co_return refreshed;
}

Task<bool> OfflineDocumentCache::refreshPinnedPayloadSteps(Document document, fs::path staging) {
    const std::string& documentId = document.id;
    const std::set<std::string> pinned = co_await pinnedDocumentIdsTask();
    const bool kept = co_await keepsEntry(documentId);
    if (!pinned.contains(documentId) || !kept) {
        co_return false;
    }
    const std::optional<OfflinePayloadStamp> stamp = co_await payloadStampOf(documentId);
    if (stamp && stamp->isAtOrPast(document.integrityHash, document.version)) {
        co_return false;
    }

    std::vector<std::pair<std::string, std::string>> payload;
    if (document.pdfPath && !document.pdfPath->empty()) {
        payload.emplace_back(mainFileNameFor(document.pdfPath, document.mimeType), *document.pdfPath);
    }
    for (std::size_t index = 0; index < document.imagePaths.size(); ++index) {
        payload.emplace_back(pageImageName(index, document.imagePaths[index]), document.imagePaths[index]);
    }
    if (payload.empty()) {
        co_return false;
    }

    // Only the staging folder is written before the commit, so a failure leaves the old copy whole.
    removeQuietly(staging);
    fs::create_directories(staging);
    std::vector<std::string> names;
    for (const auto& [name, source] : payload) {
        const bool fetched = co_await fetcher_.fetchTo(source, staging / name);
        if (!fetched) {
            diagnose("Pinned copy of " + documentId + " not refreshed: " + name + " failed");
            co_return false;
        }
        names.push_back(name);
    }
    if (isDesignDocumentRecord(document)) {
        const fs::path stagedMain = staging / mainFileNameFor(document.pdfPath, document.mimeType);
        std::optional<std::vector<std::uint8_t>> designBytes;
        if (isExistingFile(stagedMain)) {
            designBytes = readFileBytes(stagedMain);
        }
        // Pictures go straight to the live folder: they are named by their hash, so adding one
        // never changes what the old copy shows.
        const OfflineDesignAssetCount pictures =
            co_await designAssets_.cacheAssets(document, std::move(designBytes), documentFolder(documentId));
        if (pictures.cached < pictures.expected) {
            diagnose("Pinned copy of " + documentId + " not refreshed: pictures missing");
            co_return false;
        }
    }
    co_return co_await withCacheLock(commitRefreshLocked(std::move(document), std::move(staging), std::move(names)));
}

Task<bool> OfflineDocumentCache::commitRefreshLocked(Document document, fs::path staging,
                                                     std::vector<std::string> names) {
    const std::string& documentId = document.id;
    // Another writer may have run while the files were downloading.
    const std::set<std::string> pinned = co_await pinnedDocumentIdsTask();
    const bool kept = co_await keepsEntry(documentId);
    if (!pinned.contains(documentId) || !kept) {
        co_return false;
    }
    const std::optional<OfflinePayloadStamp> stamp = co_await payloadStampOf(documentId);
    if (stamp && stamp->isAtOrPast(document.integrityHash, document.version)) {
        co_return false;
    }

    const fs::path folder = documentFolder(documentId);
    fs::create_directories(folder);
    std::set<fs::path> moved;
    for (const std::string& name : names) {
        const fs::path target = folder / name;
        fs::rename(staging / name, target);
        moved.insert(target);
    }
    // Old page images, a kept original and stale main files go; the pictures folder stays.
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_directory() && !moved.contains(entry.path())) {
            leftovers.push_back(entry.path());
        }
    }
    for (const fs::path& leftover : leftovers) {
        fs::remove(leftover);
    }
    co_await cacheDocumentMetadata(document);
    OfflinePayloadStamp committed{document.integrityHash, document.version};
    co_await stampPayload(documentId, std::move(committed));
    co_await updateCacheTimestamp(documentId);
    co_return true;
}

// ---- Limits ----------------------------------------------------------------------------------

Task<void> OfflineDocumentCache::cleanupCacheIfNeeded() {
    std::exception_ptr failure;
    try {
        const std::vector<std::string> ids = co_await cachedDocumentIdsTask();
        if (ids.size() > kMaxCachedDocuments) {
            co_await removeOldestDocuments(ids.size() - kMaxCachedDocuments);
        }
        if (cacheSizeNow() > kCacheSizeHighMark) {
            for (;;) {
                const std::uintmax_t size = cacheSizeNow();
                if (size <= kCacheSizeLowMark) {
                    break;
                }
                const std::vector<std::string> before = co_await cachedDocumentIdsTask();
                if (before.empty()) {
                    break;
                }
                co_await removeOldestDocuments(1);
                // Only entries with a timestamp can go; when a pass frees nothing the rest stays.
                const std::vector<std::string> after = co_await cachedDocumentIdsTask();
                if (cacheSizeNow() >= size && after.size() >= before.size()) {
                    break;
                }
            }
        }
        co_await removeExpiredDocuments();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error during cache cleanup: " + offlineErrorText(failure));
}

Task<void> OfflineDocumentCache::removeOldestDocuments(std::size_t count) {
    if (count == 0) {
        co_return;
    }
    const Json timestamps = co_await readMapForWrite(kOfflineTimestampsKey);
    if (timestamps.empty()) {
        co_return;
    }
    const WallClock::TimePoint now = clock_.now();
    std::vector<std::pair<WallClock::TimePoint, std::string>> byAge;
    for (const auto& [documentId, stored] : timestamps.items()) {
        std::optional<WallClock::TimePoint> time;
        if (stored.is_string()) {
            time = parseLocalTimestamp(stored.get<std::string>(), zone_);
        }
        // A time that does not parse counts as now: such an entry goes last.
        byAge.emplace_back(time.value_or(now), documentId);
    }
    std::stable_sort(byAge.begin(), byAge.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    byAge.resize(std::min(count, byAge.size()));
    for (const auto& [time, documentId] : byAge) {
        co_await removeFromCacheUnlocked(documentId);
    }
}

Task<void> OfflineDocumentCache::removeExpiredDocuments() {
    const Json timestamps = co_await readMapForWrite(kOfflineTimestampsKey);
    const WallClock::TimePoint cutoff = clock_.now() - kMaxCacheEntryAge;
    std::vector<std::string> expired;
    for (const auto& [documentId, stored] : timestamps.items()) {
        if (!stored.is_string()) {
            continue;
        }
        const std::optional<WallClock::TimePoint> time = parseLocalTimestamp(stored.get<std::string>(), zone_);
        if (time && *time < cutoff) {
            expired.push_back(documentId);
        }
    }
    for (const std::string& documentId : expired) {
        co_await removeFromCacheUnlocked(documentId);
    }
}

std::uintmax_t OfflineDocumentCache::cacheSizeNow() const {
    std::error_code error;
    if (!fs::is_directory(root_, error)) {
        return 0;
    }
    std::uintmax_t total = 0;
    fs::recursive_directory_iterator walk(root_, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (walk->is_regular_file(error)) {
            const std::uintmax_t size = walk->file_size(error);
            if (error) {
                return 0;
            }
            total += size;
        }
        if (error) {
            return 0;
        }
    }
    return error ? 0 : total;
}

// ---- Recovery snapshots ----------------------------------------------------------------------

Task<std::optional<std::string>> OfflineDocumentCache::createRecoverySnapshotUnlocked(Document document,
                                                                                     std::string reason) {
    std::exception_ptr failure;
    try {
        Json snapshots = co_await readMapForWrite(kOfflineRecoverySnapshotsKey);
        const WallClock::TimePoint now = clock_.now();
        const std::string snapshotId = std::to_string(now.time_since_epoch().count());
        Json snapshot = Json::object();
        snapshot["id"] = snapshotId;
        snapshot["reason"] = reason;
        snapshot["createdAt"] = formatLocalTimestamp(now, zone_);
        snapshot["document"] = sealOfflineRecord(document.toJson(), sealer_);

        Json list = Json::array();
        list.push_back(std::move(snapshot));
        if (const auto previous = snapshots.find(document.id); previous != snapshots.end() && previous->is_array()) {
            for (const Json& older : *previous) {
                if (list.size() >= kMaxRecoverySnapshots) {
                    break;
                }
                list.push_back(older);
            }
        }
        snapshots[document.id] = std::move(list);
        co_await writeMap(kOfflineRecoverySnapshotsKey, snapshots);
        co_return snapshotId;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error creating recovery snapshot for " + document.id + ": " + offlineErrorText(failure));
    co_return std::nullopt;
}

Task<std::vector<nlohmann::ordered_json>> OfflineDocumentCache::recoverySnapshotsTask(std::string documentId) {
    std::exception_ptr failure;
    try {
        const Json snapshots = co_await readMapForWrite(kOfflineRecoverySnapshotsKey);
        std::vector<Json> list;
        if (const auto stored = snapshots.find(documentId); stored != snapshots.end() && stored->is_array()) {
            for (const Json& snapshot : *stored) {
                if (snapshot.is_object()) {
                    list.push_back(snapshot);
                }
            }
        }
        co_return list;
    } catch (...) {
        failure = std::current_exception();
    }
    diagnose("Error loading recovery snapshots for " + documentId + ": " + offlineErrorText(failure));
    co_return std::vector<Json>{};
}

Task<std::optional<Document>> OfflineDocumentCache::restoreRecoverySnapshotTask(std::string documentId,
                                                                               std::string snapshotId) {
    const Json snapshots = co_await readMapLenient(kOfflineRecoverySnapshotsKey);
    const auto stored = snapshots.find(documentId);
    if (stored == snapshots.end() || !stored->is_array()) {
        co_return std::nullopt;
    }
    for (const Json& snapshot : *stored) {
        if (!snapshot.is_object()) {
            continue;
        }
        const auto id = snapshot.find("id");
        const auto record = snapshot.find("document");
        if (id != snapshot.end() && id->is_string() && id->get_ref<const std::string&>() == snapshotId &&
            record != snapshot.end() && record->is_object()) {
            // A snapshot that is not a record fails the call: the user asked for this one.
            co_return readStoredRecord(*record);
        }
    }
    co_return std::nullopt;
}

}  // namespace quorvel::documents
