#include "features/search/data/doc_embedding_service.h"

#include <algorithm>
#include <exception>
#include <map>
#include <span>
#include <utility>

#include "cloud/cloud_query.h"
#include "cloud/write_batch.h"
#include "core/ai/ai_gateway_failure.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/signed_in_user.h"
#include "features/search/data/query_text.h"
#include "shared/errors/error_text.h"

namespace quorvel::search {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudValue;

constexpr const char* kDocIdField = "docId";
constexpr const char* kUserIdField = "userId";
constexpr const char* kTitleField = "title";
constexpr const char* kTextField = "text";
constexpr const char* kChunkIndexField = "chunkIndex";
constexpr const char* kEmbeddingField = "embedding";
constexpr const char* kTextHashField = "textHash";
constexpr const char* kIndexedAtField = "indexedAt";

bool isBreak(char16_t unit) {
    return unit == u' ' || unit == u'\n' || unit == u'\r' || unit == u'\t' || unit == u'\f' || unit == u'\v' ||
           unit == u'\u00A0' || unit == u'\u2028' || unit == u'\u2029' || unit == u'\u3000';
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first `units` UTF-16 units, never ending inside a surrogate pair.
std::u16string_view cutUnits(std::u16string_view text, std::size_t units) {
    if (text.size() <= units) {
        return text;
    }
    std::size_t end = units;
    if (end > 0 && isHighSurrogate(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::string textHash(std::string_view text) {
    return documents::sha256Hex(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> documentText(const documents::Document& document) {
    for (const std::optional<std::string>* candidate : {&document.rawText, &document.aiSummary}) {
        if (*candidate && !query_text::trim(query_text::utf16(**candidate)).empty()) {
            return **candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> chunkIndexOf(const cloud::CloudDocumentSnapshot& record) {
    const auto found = record.data.find(kChunkIndexField);
    if (found == record.data.end()) {
        return std::nullopt;
    }
    if (const auto* index = found->second.tryAs<std::int64_t>()) {
        return *index;
    }
    return std::nullopt;
}

std::string textField(const cloud::CloudDocumentSnapshot& record, const char* field) {
    const auto found = record.data.find(field);
    if (found != record.data.end()) {
        if (const auto* text = found->second.tryAs<std::string>()) {
            return *text;
        }
    }
    return {};
}

// The stored vector; empty when the field is missing or holds anything but numbers.
std::vector<double> embeddingOf(const cloud::CloudDocumentSnapshot& record) {
    const auto found = record.data.find(kEmbeddingField);
    if (found == record.data.end()) {
        return {};
    }
    const auto* list = found->second.tryAs<CloudArray>();
    if (list == nullptr) {
        return {};
    }
    std::vector<double> vector;
    vector.reserve(list->size());
    for (const CloudValue& element : *list) {
        if (!element.isInteger() && !element.isDouble()) {
            return {};
        }
        vector.push_back(element.asNumber());
    }
    return vector;
}

}  // namespace

GatewayDocEmbeddingService::GatewayDocEmbeddingService(DocEmbeddingServices services)
    : services_(std::move(services)) {
    if (!services_.debugLog) {
        services_.debugLog = defaultSearchDebugLog();
    }
}

cloud::CollectionReference GatewayDocEmbeddingService::embeddingsCollection(std::string_view userId) {
    return cloud::CollectionReference(std::string(kUsersCollection) + "/" + std::string(userId) + "/" +
                                      std::string(kEmbeddingsCollection));
}

std::vector<std::string> GatewayDocEmbeddingService::chunkText(std::string_view text) {
    const std::u16string units = query_text::utf16(text);
    std::u16string_view rest(units);
    std::vector<std::string> chunks;
    while (chunks.size() < kMaxChunks) {
        while (!rest.empty() && isBreak(rest.front())) {
            rest.remove_prefix(1);
        }
        if (rest.empty()) {
            break;
        }
        std::u16string_view piece = cutUnits(rest, kChunkUnits);
        if (piece.size() < rest.size()) {
            // Cut at the last break of the window's second half, so words stay whole.
            const std::size_t lastBreak = piece.find_last_of(u" \n\r\t");
            if (lastBreak != std::u16string_view::npos && lastBreak >= kChunkUnits / 2) {
                piece = piece.substr(0, lastBreak);
            }
        }
        rest.remove_prefix(piece.size());
        const std::u16string_view trimmed = query_text::trim(piece);
        if (!trimmed.empty()) {
            chunks.push_back(query_text::utf8(trimmed));
        }
    }
    return chunks;
}

Future<std::int64_t> GatewayDocEmbeddingService::indexDocument(const documents::Document& document) {
    return indexTask(document).start(services_.scheduler);
}

Future<void> GatewayDocEmbeddingService::removeDocument(std::string documentId) {
    return removeTask(std::move(documentId)).start(services_.scheduler);
}

Future<std::vector<double>> GatewayDocEmbeddingService::embedQuery(std::string text) {
    return embedQueryTask(std::move(text)).start(services_.scheduler);
}

Future<std::vector<DocEmbeddingChunk>> GatewayDocEmbeddingService::loadAllChunks() {
    return loadTask().start(services_.scheduler);
}

std::function<Future<void>(documents::Document)> GatewayDocEmbeddingService::indexHook() {
    return [this](documents::Document document) {
        return indexDocument(document).then([](std::int64_t) {});
    };
}

Task<std::int64_t> GatewayDocEmbeddingService::indexTask(documents::Document document) {
    const std::optional<std::string> userId = currentUserId();
    const std::optional<std::string> text = documentText(document);
    if (!userId || !text || document.id.empty()) {
        co_return 0;
    }
    const cloud::CollectionReference collection = embeddingsCollection(*userId);
    const std::vector<std::string> chunks = chunkText(*text);

    Future<cloud::CloudQuerySnapshot> existingRead =
        services_.database.getQuery(cloud::CloudQuery::collection(collection).where(kDocIdField, cloud::FilterOp::equal,
                                                                                    CloudValue(document.id)));
    const cloud::CloudQuerySnapshot existing = co_await existingRead;
    std::map<std::int64_t, std::string> storedHashes;
    std::vector<cloud::WriteOperation> writes;
    for (const cloud::CloudDocumentSnapshot& record : existing.documents) {
        const std::optional<std::int64_t> index = chunkIndexOf(record);
        if (index && *index >= 0 && static_cast<std::size_t>(*index) < chunks.size()) {
            storedHashes[*index] = textField(record, kTextHashField);
        } else {
            // A chunk past the text's new end, or a record that is not one of ours.
            writes.push_back(cloud::WriteOperation{cloud::WriteKind::remove, record.reference, {}, {}, {}});
        }
    }

    std::vector<std::size_t> changed;
    std::vector<std::string> hashes(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        hashes[i] = textHash(chunks[i]);
        const auto stored = storedHashes.find(static_cast<std::int64_t>(i));
        if (stored == storedHashes.end() || stored->second != hashes[i]) {
            changed.push_back(i);
        }
    }
    // Sealed before anything is embedded: without the key nothing is spent on the gateway.
    std::vector<std::string> sealed;
    sealed.reserve(changed.size());
    for (const std::size_t i : changed) {
        sealed.push_back(services_.sealer.seal(chunks[i]));
    }

    std::vector<ai::AiEmbedding> embeddings;
    for (std::size_t from = 0; from < changed.size(); from += kEmbedBatch) {
        std::vector<std::string> batch;
        for (std::size_t k = from; k < std::min(changed.size(), from + kEmbedBatch); ++k) {
            batch.push_back(chunks[changed[k]]);
        }
        const std::size_t asked = batch.size();
        Future<std::vector<ai::AiEmbedding>> call = services_.gateway.embedTexts(std::move(batch), kEmbedTimeout);
        std::vector<ai::AiEmbedding> answered = co_await call;
        if (answered.size() != asked) {
            throw ai::AiGatewayFailure(std::string(ai::AiGatewayFailure::kInternal),
                                       "The AI gateway answered " + std::to_string(answered.size()) +
                                           " embeddings for " + std::to_string(asked) + " texts");
        }
        for (ai::AiEmbedding& vector : answered) {
            embeddings.push_back(std::move(vector));
        }
    }

    for (std::size_t k = 0; k < changed.size(); ++k) {
        const std::size_t index = changed[k];
        CloudArray vector;
        vector.reserve(embeddings[k].size());
        for (const double value : embeddings[k]) {
            vector.emplace_back(value);
        }
        CloudMap record{
            {kDocIdField, CloudValue(document.id)},
            {kUserIdField, CloudValue(*userId)},
            {kTitleField, CloudValue(document.title)},
            {kTextField, CloudValue(std::move(sealed[k]))},
            {kChunkIndexField, CloudValue(static_cast<std::int64_t>(index))},
            {kEmbeddingField, CloudValue(std::move(vector))},
            {kTextHashField, CloudValue(hashes[index])},
            {kIndexedAtField, cloud::FieldValue::serverTimestamp()},
        };
        writes.push_back(cloud::WriteOperation{cloud::WriteKind::set,
                                               collection.doc(document.id + "_" + std::to_string(index)),
                                               std::move(record),
                                               {},
                                               {}});
    }
    co_await commitInSlices(std::move(writes));
    co_return static_cast<std::int64_t>(changed.size());
}

Task<void> GatewayDocEmbeddingService::removeTask(std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return;
    }
    Future<cloud::CloudQuerySnapshot> read = services_.database.getQuery(
        cloud::CloudQuery::collection(embeddingsCollection(*userId))
            .where(kDocIdField, cloud::FilterOp::equal, CloudValue(documentId)));
    const cloud::CloudQuerySnapshot records = co_await read;
    std::vector<cloud::WriteOperation> writes;
    for (const cloud::CloudDocumentSnapshot& record : records.documents) {
        writes.push_back(cloud::WriteOperation{cloud::WriteKind::remove, record.reference, {}, {}, {}});
    }
    co_await commitInSlices(std::move(writes));
}

Task<void> GatewayDocEmbeddingService::commitInSlices(std::vector<cloud::WriteOperation> writes) {
    for (std::size_t from = 0; from < writes.size(); from += cloud::WriteBatch::kMaxWrites) {
        cloud::WriteBatch batch;
        for (std::size_t i = from; i < std::min(writes.size(), from + cloud::WriteBatch::kMaxWrites); ++i) {
            cloud::WriteOperation& write = writes[i];
            if (write.kind == cloud::WriteKind::remove) {
                batch.remove(write.reference);
            } else {
                batch.set(write.reference, std::move(write.data));
            }
        }
        Future<void> committed = services_.database.commit(std::move(batch));
        co_await committed;
    }
}

Task<std::vector<double>> GatewayDocEmbeddingService::embedQueryTask(std::string text) {
    const std::u16string units = query_text::utf16(text);
    const std::string query = query_text::utf8(cutUnits(units, kMaxQueryUnits));
    if (query_text::trim(query_text::utf16(query)).empty()) {
        co_return std::vector<double>{};
    }
    std::exception_ptr failure;
    std::vector<ai::AiEmbedding> vectors;
    try {
        Future<std::vector<ai::AiEmbedding>> call = services_.gateway.embedTexts({query}, kQueryEmbedTimeout);
        vectors = co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debug("[DocEmbedding] embedQuery failed: " + errorTextOf(failure));
        co_return std::vector<double>{};
    }
    if (vectors.size() != 1) {
        co_return std::vector<double>{};
    }
    co_return std::move(vectors.front());
}

Task<std::vector<DocEmbeddingChunk>> GatewayDocEmbeddingService::loadTask() {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return std::vector<DocEmbeddingChunk>{};
    }
    std::exception_ptr failure;
    cloud::CloudQuerySnapshot records;
    try {
        Future<cloud::CloudQuerySnapshot> read =
            services_.database.getQuery(cloud::CloudQuery::collection(embeddingsCollection(*userId)));
        records = co_await read;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debug("[DocEmbedding] loadAllChunks failed: " + errorTextOf(failure));
        co_return std::vector<DocEmbeddingChunk>{};
    }
    std::vector<DocEmbeddingChunk> chunks;
    chunks.reserve(records.documents.size());
    for (const cloud::CloudDocumentSnapshot& record : records.documents) {
        std::string documentId = textField(record, kDocIdField);
        if (documentId.empty()) {
            continue;
        }
        chunks.push_back(DocEmbeddingChunk{std::move(documentId), embeddingOf(record)});
    }
    co_return chunks;
}

std::optional<std::string> GatewayDocEmbeddingService::currentUserId() const {
    return documents::signedInUserId(services_.auth);
}

void GatewayDocEmbeddingService::debug(const std::string& line) const { services_.debugLog(line); }

}  // namespace quorvel::search
