#pragma once

#include <set>
#include <string>

#include "features/documents/data/offline_cache_lock.h"

namespace quorvel::documents {

// What every OfflineDocumentCache of the process shares besides the folder and the preference
// entries: the writer lock and the set of documents whose pinned copy is being refreshed.
//
// processWide() is the documented process-wide instance (one cache folder per process); tests
// may make their own to keep cases apart. Use on the UI thread.
class OfflineCacheSharedState {
public:
    static OfflineCacheSharedState& processWide();

    OfflineCacheSharedState() = default;
    OfflineCacheSharedState(const OfflineCacheSharedState&) = delete;
    OfflineCacheSharedState& operator=(const OfflineCacheSharedState&) = delete;

    OfflineCacheLock& lock() noexcept { return lock_; }

    // Marks a refresh of `documentId` as running; false when one already is.
    bool beginRefresh(const std::string& documentId) { return refreshing_.insert(documentId).second; }
    void endRefresh(const std::string& documentId) { refreshing_.erase(documentId); }
    bool isRefreshing(const std::string& documentId) const { return refreshing_.contains(documentId); }

private:
    OfflineCacheLock lock_;
    std::set<std::string> refreshing_;
};

}  // namespace quorvel::documents
