#include "features/search/data/index_backfill_service.h"

#include <exception>
#include <string>
#include <utility>

#include "features/search/data/keyword_tokens.h"
#include "shared/errors/error_text.h"

namespace quorvel::search {
namespace {

bool holdsText(const std::optional<std::string>& text) { return text && !KeywordTokens::isBlank(*text); }

}  // namespace

VectorIndexBackfillService::VectorIndexBackfillService(SearchIndexServices services,
                                                       DocumentEmbeddingIndexer& embeddings, AiModeSource aiMode)
    : scheduler_(services.scheduler),
      debugLog_(services.debugLog ? services.debugLog : defaultSearchDebugLog()),
      searchIndex_(std::move(services)),
      embeddings_(embeddings),
      aiMode_(std::move(aiMode)) {}

Future<VectorIndexBackfillResult> VectorIndexBackfillService::backfillDocuments(
    std::vector<documents::Document> documents) {
    return backfillTask(std::move(documents)).start(scheduler_);
}

bool VectorIndexBackfillService::embeddingsAllowed() const {
    try {
        return !aiMode_ || aiMode_() == AiMode::on;
    } catch (...) {
        return false;
    }
}

Task<VectorIndexBackfillResult> VectorIndexBackfillService::backfillTask(std::vector<documents::Document> documents) {
    VectorIndexBackfillResult result;
    for (const documents::Document& document : documents) {
        if (document.isDeleted) {
            ++result.skipped;
            continue;
        }
        std::exception_ptr indexFailure;
        try {
            Future<void> indexed = searchIndex_.indexDocument(document);
            co_await indexed;
        } catch (...) {
            indexFailure = std::current_exception();
        }
        if (indexFailure) {
            debugLog_("[Backfill] search index failed for " + document.id + ": " + errorTextOf(indexFailure));
            ++result.skipped;
        } else {
            ++result.indexed;
        }

        if (!holdsText(document.rawText) && !holdsText(document.aiSummary)) {
            continue;
        }
        if (!embeddingsAllowed()) {
            continue;
        }
        std::exception_ptr embedFailure;
        std::int64_t chunks = 0;
        try {
            Future<std::int64_t> stored = embeddings_.indexDocument(document);
            chunks = co_await stored;
        } catch (...) {
            embedFailure = std::current_exception();
        }
        if (embedFailure) {
            debugLog_("[Backfill] embeddings failed for " + document.id + ": " + errorTextOf(embedFailure));
        } else if (chunks > 0) {
            ++result.embedded;
        }
    }
    co_return result;
}

}  // namespace quorvel::search
