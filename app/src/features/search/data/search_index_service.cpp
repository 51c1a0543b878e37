#include "features/search/data/search_index_service.h"

#include <exception>
#include <iostream>
#include <unordered_set>
#include <utility>

#include "cloud/cloud_query.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "features/documents/data/signed_in_user.h"
#include "features/documents/domain/document_type.h"
#include "features/search/data/keyword_amount.h"
#include "features/search/data/keyword_tokens.h"
#include "shared/errors/error_text.h"

namespace quorvel::search {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;

CloudValue optionalText(const std::optional<std::string>& text) {
    return text ? CloudValue(*text) : CloudValue(nullptr);
}

// The tokens of an entry's "keywords" (other elements passed over).
std::unordered_set<std::string> entryTokens(const cloud::CloudDocumentSnapshot& entry) {
    std::unordered_set<std::string> tokens;
    const auto keywords = entry.data.find("keywords");
    if (keywords == entry.data.end()) {
        return tokens;
    }
    if (const auto* list = keywords->second.tryAs<CloudArray>()) {
        for (const CloudValue& element : *list) {
            if (const auto* token = element.tryAs<std::string>()) {
                tokens.insert(*token);
            }
        }
    }
    return tokens;
}

}  // namespace

SearchDebugLog defaultSearchDebugLog() {
#ifdef NDEBUG
    return [](std::string_view) {};
#else
    return [](std::string_view line) { std::clog << line << '\n'; };
#endif
}

SearchIndexService::SearchIndexService(SearchIndexServices services) : services_(std::move(services)) {
    if (!services_.debugLog) {
        services_.debugLog = defaultSearchDebugLog();
    }
}

cloud::CollectionReference SearchIndexService::indexCollection(std::string_view userId) {
    return cloud::CollectionReference(std::string(kUsersCollection) + "/" + std::string(userId) + "/" +
                                      std::string(kIndexCollection));
}

CloudMap SearchIndexService::buildEntry(const documents::Document& document, const DocumentKey* indexKey) {
    const std::vector<std::string> words = KeywordTokens::documentWords(document);
    if (!words.empty() && indexKey == nullptr) {
        throw DocumentKeysUnavailable();
    }
    CloudArray keywords;
    keywords.reserve(words.size());
    for (const std::string& word : words) {
        if (std::optional<std::string> token = KeywordTokens::indexToken(word, indexKey)) {
            keywords.emplace_back(std::move(*token));
        }
    }
    CloudArray tags;
    for (const std::string& tag : document.tags) {
        tags.emplace_back(tag);
    }
    const std::optional<double> amount = KeywordAmount::ofDocument(document);

    CloudMap entry;
    entry["title"] = document.title;
    entry["type"] = documents::documentTypeName(document.type);
    entry["category"] = optionalText(document.category);
    entry["tags"] = std::move(tags);
    entry["keywords"] = std::move(keywords);
    entry["createdAt"] = CloudTimestamp::fromTimePoint(document.createdAt);
    entry["updatedAt"] =
        document.updatedAt ? CloudValue(CloudTimestamp::fromTimePoint(*document.updatedAt)) : CloudValue(nullptr);
    entry["indexVersion"] = indexKey != nullptr ? kBlindIndexVersion : kPlainIndexVersion;
    entry["amount"] = amount ? CloudValue(*amount) : CloudValue(nullptr);
    entry["folderId"] = optionalText(document.folderId);
    entry["indexedAt"] = cloud::FieldValue::serverTimestamp();
    return entry;
}

Future<void> SearchIndexService::indexDocument(documents::Document document) {
    return indexTask(std::move(document)).start(services_.scheduler);
}

Future<void> SearchIndexService::removeDocument(std::string documentId) {
    return removeTask(std::move(documentId)).start(services_.scheduler);
}

Future<std::vector<std::string>> SearchIndexService::queryByKeywords(std::vector<std::string> words) {
    return queryTask(std::move(words)).start(services_.scheduler);
}

Task<void> SearchIndexService::indexTask(documents::Document document) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        const std::optional<DocumentKey> key = indexKeyFor(*userId);
        CloudMap entry = buildEntry(document, key ? &*key : nullptr);
        Future<void> written = services_.database.set(indexCollection(*userId).doc(document.id), std::move(entry),
                                                      cloud::SetOptions::mergeAll());
        co_await written;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debug("[SearchIndex] Index failed for " + document.id + ": " + errorTextOf(failure));
    }
}

Task<void> SearchIndexService::removeTask(std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        Future<void> removed = services_.database.remove(indexCollection(*userId).doc(documentId));
        co_await removed;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debug("[SearchIndex] Delete failed for " + documentId + ": " + errorTextOf(failure));
    }
}

Task<std::vector<std::string>> SearchIndexService::queryTask(std::vector<std::string> words) {
    std::vector<std::string> ids;
    const std::optional<std::string> userId = currentUserId();
    if (!userId || words.empty()) {
        co_return ids;
    }
    const std::optional<DocumentKey> key = indexKeyFor(*userId);
    const DocumentKey* indexKey = key ? &*key : nullptr;
    const std::optional<std::string> first = KeywordTokens::indexToken(words.front(), indexKey);
    if (!first) {
        co_return ids;
    }
    const cloud::CloudQuery query = cloud::CloudQuery::collection(indexCollection(*userId))
                                        .where("keywords", cloud::FilterOp::arrayContains, CloudValue(*first))
                                        .limit(kMaxQueryEntries);
    Future<cloud::CloudQuerySnapshot> pending = services_.database.getQuery(query);
    const cloud::CloudQuerySnapshot found = co_await pending;

    std::unordered_set<std::string> others;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (std::optional<std::string> token = KeywordTokens::indexToken(words[i], indexKey)) {
            others.insert(std::move(*token));
        }
    }
    for (const cloud::CloudDocumentSnapshot& entry : found.documents) {
        bool holdsAll = true;
        if (!others.empty()) {
            const std::unordered_set<std::string> tokens = entryTokens(entry);
            for (const std::string& token : others) {
                if (!tokens.contains(token)) {
                    holdsAll = false;
                    break;
                }
            }
        }
        if (holdsAll) {
            ids.emplace_back(entry.reference.id());
        }
    }
    co_return ids;
}

std::optional<std::string> SearchIndexService::currentUserId() const {
    return documents::signedInUserId(services_.auth);
}

std::optional<DocumentKey> SearchIndexService::indexKeyFor(const std::string& userId) const {
    if (!services_.keys.isReadyFor(userId)) {
        return std::nullopt;
    }
    return services_.keys.indexKey();
}

void SearchIndexService::debug(const std::string& line) const { services_.debugLog(line); }

}  // namespace quorvel::search
