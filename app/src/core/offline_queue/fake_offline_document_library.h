#pragma once

#include "core/async/scheduler.h"
#include "core/offline_queue/offline_document_library.h"

#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// Test double of the document library: a signed-in user, the cached documents per user,
// steerable sync answers (per document, failing, or held until released) and the stream of
// removed local copies.
class FakeOfflineDocumentLibrary final : public OfflineDocumentLibrary {
public:
    explicit FakeOfflineDocumentLibrary(Scheduler& scheduler);

    void signIn(std::string userId) { userId_ = std::move(userId); }
    void signOut() { userId_.reset(); }
    void setCachedDocuments(const std::string& userId, std::vector<CachedDocument> documents);
    // Null: cache reads succeed again.
    void failCacheReads(std::exception_ptr error) { cacheFailure_ = std::move(error); }

    // Answers for later syncs: per document, else the default (synced at first).
    void answerSync(const std::string& documentId, LocalDocumentSync answer);
    void setDefaultSyncAnswer(LocalDocumentSync answer) { defaultAnswer_ = answer; }
    // Null: syncs answer again.
    void failSyncsWith(std::exception_ptr error) { syncFailure_ = std::move(error); }
    // While held, syncs wait until released, and then answer as set at release time.
    void holdSyncs(bool hold) { holdSyncs_ = hold; }
    std::size_t releaseHeldSyncs();
    std::size_t heldSyncCount() const { return held_.size(); }

    // Publishes a removed local copy.
    void removeLocalCopies(const std::string& documentId);

    // The document id of every sync asked for, in order.
    const std::vector<std::string>& syncCalls() const { return syncCalls_; }

    std::optional<std::string> currentUserId() const override { return userId_; }
    Future<std::vector<CachedDocument>> cachedDocuments(const std::string& userId) override;
    Future<LocalDocumentSync> syncLocalDocument(const std::string& documentId) override;
    Stream<std::string> localCopiesRemoved() override { return removed_.stream(); }

private:
    struct HeldSync {
        std::string documentId;
        Promise<LocalDocumentSync> promise;
    };

    LocalDocumentSync answerFor(const std::string& documentId) const;

    Scheduler& scheduler_;
    std::optional<std::string> userId_;
    std::map<std::string, std::vector<CachedDocument>> documents_;
    std::exception_ptr cacheFailure_;
    std::map<std::string, LocalDocumentSync> answers_;
    LocalDocumentSync defaultAnswer_ = LocalDocumentSync::synced;
    std::exception_ptr syncFailure_;
    bool holdSyncs_ = false;
    std::vector<HeldSync> held_;
    std::vector<std::string> syncCalls_;
    StreamController<std::string> removed_;
};

}  // namespace quorvel
