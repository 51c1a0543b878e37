#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/cloud_value.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "core/ai/studio_ai_gateway.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_content_sealer.h"
#include "features/search/data/hybrid_vector_retrieval.h"
#include "features/search/data/index_backfill_embeddings.h"
#include "features/search/data/search_index_service.h"

namespace quorvel::search {

// What a GatewayDocEmbeddingService works with; all borrowed, outliving the service and its
// futures.
struct DocEmbeddingServices {
    Scheduler& scheduler;
    cloud::DocumentDatabase& database;
    cloud::AuthPort& auth;
    ai::StudioAiGateway& gateway;
    // Chunk text is document content: it is stored sealed, like the document's raw text.
    const documents::DocumentContentSealer& sealer;
    // Empty: defaultSearchDebugLog().
    SearchDebugLog debugLog{};
};

// The signed-in user's semantic chunks: each document's text (raw text, else AI summary) cut
// into chunks, each embedded through the AI gateway and stored as
// "users/<uid>/doc_embeddings/<docId>_<index>" with docId, userId, title, text (sealed),
// chunkIndex, embedding, textHash (SHA-256 of the plain chunk) and indexedAt. Only chunks whose
// text changed are embedded again. With nobody signed in nothing is written or read.
class GatewayDocEmbeddingService final : public DocEmbeddingService, public DocumentEmbeddingIndexer {
public:
    static constexpr std::string_view kUsersCollection = "users";
    static constexpr std::string_view kEmbeddingsCollection = "doc_embeddings";
    // A chunk holds at most this many UTF-16 units; a cut falls on white space where it can.
    static constexpr std::size_t kChunkUnits = 1000;
    // Chunks of one document beyond this many are not indexed (the rest of a long text).
    static constexpr std::size_t kMaxChunks = 100;
    // Texts sent in one embedding call.
    static constexpr std::size_t kEmbedBatch = 32;
    // A query is embedded from its first this many UTF-16 units.
    static constexpr std::size_t kMaxQueryUnits = 512;
    static constexpr std::chrono::seconds kEmbedTimeout{30};
    static constexpr std::chrono::seconds kQueryEmbedTimeout{10};

    explicit GatewayDocEmbeddingService(DocEmbeddingServices services);

    // Embeds and stores the document's changed chunks and removes its chunks past the new end;
    // yields how many chunks were written. 0 without a signed-in user or without text.
    // Failures (gateway, database, DocumentKeysUnavailable from sealing) fail the future.
    Future<std::int64_t> indexDocument(const documents::Document& document) override;

    // Deletes every chunk of the document, in write batches of at most 500. Nothing without a
    // signed-in user; failures fail the future.
    Future<void> removeDocument(std::string documentId);

    // The vector of the query's first 512 units; empty for a blank query or when the gateway
    // fails ("[DocEmbedding] embedQuery failed: <error>").
    Future<std::vector<double>> embedQuery(std::string text) override;

    // Every stored chunk of the user; none without a signed-in user or when loading fails
    // ("[DocEmbedding] loadAllChunks failed: <error>").
    Future<std::vector<DocEmbeddingChunk>> loadAllChunks() override;

    // The repository's embeddings hook: indexDocument without the count. The service must
    // outlive every use of the hook.
    std::function<Future<void>(documents::Document)> indexHook();

    // The document's text cut into chunks: trimmed pieces of at most kChunkUnits units, blank
    // pieces dropped, at most kMaxChunks.
    static std::vector<std::string> chunkText(std::string_view text);
    // "users/<uid>/doc_embeddings".
    static cloud::CollectionReference embeddingsCollection(std::string_view userId);

private:
    Task<std::int64_t> indexTask(documents::Document document);
    Task<void> removeTask(std::string documentId);
    Task<std::vector<double>> embedQueryTask(std::string text);
    Task<std::vector<DocEmbeddingChunk>> loadTask();
    // Commits the writes in batches of at most WriteBatch::kMaxWrites.
    Task<void> commitInSlices(std::vector<cloud::WriteOperation> writes);

    std::optional<std::string> currentUserId() const;
    void debug(const std::string& line) const;

    DocEmbeddingServices services_;
};

}  // namespace quorvel::search
