#include "features/documents/data/offline_cache_shared_state.h"

namespace quorvel::documents {

OfflineCacheSharedState& OfflineCacheSharedState::processWide() {
    static OfflineCacheSharedState state;
    return state;
}

}  // namespace quorvel::documents
