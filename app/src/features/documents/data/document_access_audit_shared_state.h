#pragma once

#include "features/documents/data/offline_cache_lock.h"

namespace quorvel::documents {

// What every DocumentAccessAuditService of the process shares: the flush chain (flush runs never
// overlap), the outbox lock (read-modify-write steps of the outbox never interleave), whether a
// retry timer is pending, and the back-off step of the next retry.
//
// processWide() is the documented process-wide instance; tests make their own to keep cases
// apart. Use on the UI thread.
class DocumentAccessAuditSharedState {
public:
    // The back-off step never exceeds this; the retry delay is 30 s × 2^step, at most 1800 s.
    static constexpr int kMaxBackOffStep = 6;

    static DocumentAccessAuditSharedState& processWide();

    DocumentAccessAuditSharedState() = default;
    DocumentAccessAuditSharedState(const DocumentAccessAuditSharedState&) = delete;
    DocumentAccessAuditSharedState& operator=(const DocumentAccessAuditSharedState&) = delete;

    OfflineCacheLock& flushChain() noexcept { return flushChain_; }
    OfflineCacheLock& outboxLock() noexcept { return outboxLock_; }

    bool retryTimerPending = false;
    int backOffStep = 0;

private:
    OfflineCacheLock flushChain_;
    OfflineCacheLock outboxLock_;
};

}  // namespace quorvel::documents
