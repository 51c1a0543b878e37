#pragma once

#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/offline_queue/offline_document_library.h"

namespace quorvel::app {

// The document library as the offline queue sees it while the library is not part of this
// build: nobody signed in, nothing cached, nothing to sync.
class NoLocalDocumentLibrary final : public OfflineDocumentLibrary {
public:
    // The scheduler must outlive the library.
    explicit NoLocalDocumentLibrary(Scheduler& scheduler) : scheduler_(scheduler), removed_(scheduler) {}

    std::optional<std::string> currentUserId() const override { return std::nullopt; }
    Future<std::vector<CachedDocument>> cachedDocuments(const std::string& userId) override;
    Future<LocalDocumentSync> syncLocalDocument(const std::string& documentId) override;
    Stream<std::string> localCopiesRemoved() override { return removed_.stream(); }

private:
    Scheduler& scheduler_;
    StreamController<std::string> removed_;
};

}  // namespace quorvel::app
