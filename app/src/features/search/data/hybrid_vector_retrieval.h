#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "features/search/data/hybrid_search_ranker.h"
#include "features/search/data/parsed_query.h"
#include "features/search/data/search_index_service.h"

namespace quorvel::search {

// One stored piece of a document's text with its embedding.
struct DocEmbeddingChunk {
    std::string documentId{};
    std::vector<double> embedding{};
};

// What the search needs of the AI core's document embeddings for the signed-in user.
class DocEmbeddingService {
public:
    virtual ~DocEmbeddingService() = default;
    // The query's vector; empty when none can be made.
    virtual Future<std::vector<double>> embedQuery(std::string text) = 0;
    // Every stored chunk of the user's documents.
    virtual Future<std::vector<DocEmbeddingChunk>> loadAllChunks() = 0;
};

// Stands in until embeddings exist on this device: no vector, no chunks.
class NoDocEmbeddingService final : public DocEmbeddingService {
public:
    explicit NoDocEmbeddingService(Scheduler& scheduler) : scheduler_(scheduler) {}
    Future<std::vector<double>> embedQuery(std::string) override {
        return makeReadyFuture(scheduler_, std::vector<double>{});
    }
    Future<std::vector<DocEmbeddingChunk>> loadAllChunks() override {
        return makeReadyFuture(scheduler_, std::vector<DocEmbeddingChunk>{});
    }

private:
    Scheduler& scheduler_;
};

// The embedding similarity of the user's documents to a query: per document the best cosine of
// its chunks. Never fails: any error gives no scores ("[VectorSearch] retrieval failed: …").
class VectorSearchRetrieval {
public:
    // The scheduler is borrowed and must outlive the retrieval and its futures.
    VectorSearchRetrieval(Scheduler& scheduler, std::shared_ptr<DocEmbeddingService> embeddings,
                          SearchDebugLog debugLog = {});

    Future<DocumentScores> scoreDocuments(ParsedQuery query) const;

    // 0 when the lengths differ, either is empty or a norm is 0; else the cosine clamped to 0..1.
    static double cosineSimilarity(const std::vector<double>& a, const std::vector<double>& b);

private:
    Task<DocumentScores> scoreTask(ParsedQuery query) const;

    Scheduler& scheduler_;
    std::shared_ptr<DocEmbeddingService> embeddings_;
    SearchDebugLog debugLog_;
};

}  // namespace quorvel::search
