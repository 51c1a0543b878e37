#pragma once

#include <cstdint>

#include "core/async/future.h"
#include "features/documents/domain/document.h"

namespace quorvel::search {

// The semantic embeddings of library documents as the index backfill uses them: the document
// embedding service of the AI core implements it.
class DocumentEmbeddingIndexer {
public:
    virtual ~DocumentEmbeddingIndexer() = default;

    // Splits the document's text (raw text, else AI summary) into chunks, embeds those whose
    // text changed and stores them; yields how many chunks were written. Nothing without a
    // signed-in user or without text. Failures of the embedding service fail the future.
    virtual Future<std::int64_t> indexDocument(const documents::Document& document) = 0;
};

}  // namespace quorvel::search
