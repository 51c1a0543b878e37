#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/async/future.h"
#include "core/async/task.h"
#include "features/documents/domain/document.h"
#include "features/search/data/index_backfill_embeddings.h"
#include "features/search/data/search_index_service.h"
#include "shared/errors/ai_refusals.h"

namespace quorvel::search {

// The counts of one backfill run.
struct VectorIndexBackfillResult {
    // Documents sent to the keyword index.
    std::int64_t indexed = 0;
    // Documents that got at least one embedded text chunk.
    std::int64_t embedded = 0;
    // Documents counted as not indexed (those in the trash).
    std::int64_t skipped = 0;

    friend bool operator==(const VectorIndexBackfillResult&, const VectorIndexBackfillResult&) = default;
};

// Rebuilds the keyword index entries and, while the effective AI mode is on, the semantic
// embeddings of a list of existing documents, one document at a time. Holds no state beyond its
// collaborators; it does not stop two runs from overlapping, so its caller starts one at a time.
class VectorIndexBackfillService {
public:
    // The effective AI mode now (the AI call guard's: off while the organisation turns AI off).
    using AiModeSource = std::function<AiMode()>;

    // `embeddings` is borrowed and must outlive the service and its futures. An empty
    // `aiMode` counts as mode on (the guard's fallback before one is installed).
    VectorIndexBackfillService(SearchIndexServices services, DocumentEmbeddingIndexer& embeddings,
                               AiModeSource aiMode);

    // Indexes each document in list order; a failure of one document touches only its counts and
    // goes to the debug log ("[Backfill] search index failed for <id>: <error>",
    // "[Backfill] embeddings failed for <id>: <error>"). Never fails.
    Future<VectorIndexBackfillResult> backfillDocuments(std::vector<documents::Document> documents);

    SearchIndexService& searchIndex() noexcept { return searchIndex_; }

private:
    Task<VectorIndexBackfillResult> backfillTask(std::vector<documents::Document> documents);
    bool embeddingsAllowed() const;

    Scheduler& scheduler_;
    SearchDebugLog debugLog_;
    SearchIndexService searchIndex_;
    DocumentEmbeddingIndexer& embeddings_;
    AiModeSource aiMode_;
};

}  // namespace quorvel::search
