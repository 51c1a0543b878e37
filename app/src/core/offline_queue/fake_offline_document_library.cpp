#include "core/offline_queue/fake_offline_document_library.h"

#include <utility>

namespace quorvel {

FakeOfflineDocumentLibrary::FakeOfflineDocumentLibrary(Scheduler& scheduler) : scheduler_(scheduler), removed_(scheduler) {}

void FakeOfflineDocumentLibrary::setCachedDocuments(const std::string& userId, std::vector<CachedDocument> documents) {
    documents_[userId] = std::move(documents);
}

void FakeOfflineDocumentLibrary::answerSync(const std::string& documentId, LocalDocumentSync answer) {
    answers_[documentId] = answer;
}

std::size_t FakeOfflineDocumentLibrary::releaseHeldSyncs() {
    auto held = std::exchange(held_, {});
    for (auto& sync : held) {
        if (syncFailure_) {
            sync.promise.setException(syncFailure_);
        } else {
            sync.promise.setValue(answerFor(sync.documentId));
        }
    }
    return held.size();
}

void FakeOfflineDocumentLibrary::removeLocalCopies(const std::string& documentId) {
    removed_.add(documentId);
}

Future<std::vector<CachedDocument>> FakeOfflineDocumentLibrary::cachedDocuments(const std::string& userId) {
    if (cacheFailure_) {
        return makeFailedFuture<std::vector<CachedDocument>>(scheduler_, cacheFailure_);
    }
    const auto found = documents_.find(userId);
    return makeReadyFuture(scheduler_, found == documents_.end() ? std::vector<CachedDocument>{} : found->second);
}

Future<LocalDocumentSync> FakeOfflineDocumentLibrary::syncLocalDocument(const std::string& documentId) {
    syncCalls_.push_back(documentId);
    if (holdSyncs_) {
        HeldSync sync{documentId, Promise<LocalDocumentSync>(scheduler_)};
        Future<LocalDocumentSync> future = sync.promise.future();
        held_.push_back(std::move(sync));
        return future;
    }
    if (syncFailure_) {
        return makeFailedFuture<LocalDocumentSync>(scheduler_, syncFailure_);
    }
    return makeReadyFuture(scheduler_, answerFor(documentId));
}

LocalDocumentSync FakeOfflineDocumentLibrary::answerFor(const std::string& documentId) const {
    const auto found = answers_.find(documentId);
    return found == answers_.end() ? defaultAnswer_ : found->second;
}

}  // namespace quorvel
