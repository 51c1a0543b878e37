#include "features/search/data/hybrid_vector_retrieval.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "features/search/data/query_text.h"
#include "shared/errors/error_text.h"

namespace quorvel::search {

VectorSearchRetrieval::VectorSearchRetrieval(Scheduler& scheduler, std::shared_ptr<DocEmbeddingService> embeddings,
                                             SearchDebugLog debugLog)
    : scheduler_(scheduler), embeddings_(std::move(embeddings)), debugLog_(std::move(debugLog)) {
    if (!debugLog_) {
        debugLog_ = defaultSearchDebugLog();
    }
}

Future<DocumentScores> VectorSearchRetrieval::scoreDocuments(ParsedQuery query) const {
    return scoreTask(std::move(query)).start(scheduler_);
}

double VectorSearchRetrieval::cosineSimilarity(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.empty() || b.empty() || a.size() != b.size()) {
        return 0.0;
    }
    double dot = 0.0;
    double normA = 0.0;
    double normB = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        dot += a[i] * b[i];
        normA += a[i] * a[i];
        normB += b[i] * b[i];
    }
    const double norms = std::sqrt(normA) * std::sqrt(normB);
    if (norms == 0.0 || !std::isfinite(norms)) {
        return 0.0;
    }
    const double cosine = dot / norms;
    return std::isfinite(cosine) ? std::clamp(cosine, 0.0, 1.0) : 0.0;
}

Task<DocumentScores> VectorSearchRetrieval::scoreTask(ParsedQuery query) const {
    DocumentScores scores;
    const std::string text = query_text::utf8(query_text::trim(query_text::utf16(query.rawQuery())));
    if (text.empty() || !embeddings_) {
        co_return scores;
    }
    std::exception_ptr failure;
    try {
        Future<std::vector<double>> embedded = embeddings_->embedQuery(text);
        const std::vector<double> vector = co_await embedded;
        if (!vector.empty()) {
            Future<std::vector<DocEmbeddingChunk>> loaded = embeddings_->loadAllChunks();
            const std::vector<DocEmbeddingChunk> chunks = co_await loaded;
            for (const DocEmbeddingChunk& chunk : chunks) {
                if (chunk.embedding.empty()) {
                    continue;
                }
                const double similarity = cosineSimilarity(vector, chunk.embedding);
                const auto held = scores.find(chunk.documentId);
                if (similarity > (held == scores.end() ? 0.0 : held->second)) {
                    scores[chunk.documentId] = similarity;
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debugLog_("[VectorSearch] retrieval failed: " + errorTextOf(failure));
        co_return DocumentScores{};
    }
    co_return scores;
}

}  // namespace quorvel::search
