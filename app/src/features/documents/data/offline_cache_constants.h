#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel::documents {

// Where the offline document cache keeps its state. The four maps are JSON objects keyed by
// document id, stored as text; the pinned list is a text list the library screens write.
inline constexpr std::string_view kOfflineMetadataKey = "offline_document_cache_metadata";
inline constexpr std::string_view kOfflinePayloadStampsKey = "offline_cache_payload_stamps";
inline constexpr std::string_view kOfflineTimestampsKey = "offline_cache_timestamps";
inline constexpr std::string_view kOfflineRecoverySnapshotsKey = "offline_recovery_snapshots";
inline constexpr std::string_view kPinnedOfflineIdsKey = "pinned_offline_ids";

// The cache root below the application documents folder, and the names inside it.
inline constexpr std::string_view kOfflineCacheFolderName = "offline_cache";
inline constexpr std::string_view kOfflineAssetsFolderName = "assets";
inline constexpr std::string_view kOfflineRefreshFolderPrefix = ".refresh_";
inline constexpr std::string_view kPartialFileSuffix = ".part";

// The reasons a recovery snapshot is made for.
inline constexpr std::string_view kSnapshotReasonOfflinePin = "offline_pin";
inline constexpr std::string_view kSnapshotReasonManual = "manual_recovery_point";

// One design picture is held in memory to check its hash before it is written.
inline constexpr std::int64_t kMaxDesignPictureBytes = 26'214'400;  // 25 MiB
// An HTTP download: the response head, and then each chunk of its body.
inline constexpr std::chrono::seconds kDownloadResponseWait{30};
inline constexpr std::chrono::seconds kDownloadChunkWait{30};

// Upkeep: the cache keeps at most this many documents, shrinks from the high to the low size
// mark once it passes the high one, and drops entries older than the age limit.
inline constexpr std::size_t kMaxCachedDocuments = 50;
inline constexpr std::uintmax_t kCacheSizeHighMark = 524'288'000;  // 500 MiB
inline constexpr std::uintmax_t kCacheSizeLowMark = 419'430'400;   // 400 MiB, 80 % of the high mark
inline constexpr std::chrono::seconds kMaxCacheEntryAge{2'592'000};  // 30 days
inline constexpr std::size_t kMaxRecoverySnapshots = 10;

}  // namespace quorvel::documents
