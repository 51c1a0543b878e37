#include "features/search/data/hybrid_indexed_retrieval.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "cloud/cloud_query.h"
#include "features/documents/data/signed_in_user.h"
#include "features/search/data/keyword_tokens.h"
#include "features/search/data/query_text.h"
#include "features/search/data/search_index_service.h"

namespace quorvel::search {
namespace {

std::unordered_set<std::string> keywordsOf(const cloud::CloudMap& data) {
    std::unordered_set<std::string> keywords;
    const auto found = data.find("keywords");
    if (found == data.end()) {
        return keywords;
    }
    if (const auto* list = found->second.tryAs<cloud::CloudArray>()) {
        for (const cloud::CloudValue& element : *list) {
            if (const auto* text = element.tryAs<std::string>()) {
                keywords.insert(*text);
            }
        }
    }
    return keywords;
}

std::string searchableTextOf(const cloud::CloudMap& data) {
    const auto found = data.find("searchableText");
    if (found == data.end()) {
        return {};
    }
    const auto* text = found->second.tryAs<std::string>();
    return text != nullptr ? query_text::lower(std::string_view(*text)) : std::string();
}

}  // namespace

Future<DocumentScores> IndexedSearchRetrieval::scoreDocuments(ParsedQuery query) const {
    return scoreTask(std::move(query)).start(scheduler_);
}

Task<DocumentScores> IndexedSearchRetrieval::scoreTask(ParsedQuery query) const {
    DocumentScores scores;
    const std::optional<std::string> userId = documents::signedInUserId(auth_);
    if (!userId || query.keywords().empty()) {
        co_return scores;
    }
    std::optional<DocumentKey> key;
    if (keys_.isReadyFor(*userId)) {
        key = keys_.indexKey();
    }
    const DocumentKey* indexKey = key ? &*key : nullptr;
    const std::optional<std::string> first = KeywordTokens::indexToken(query.keywords().front(), indexKey);
    if (!first) {
        co_return scores;
    }
    const cloud::CloudQuery read = cloud::CloudQuery::collection(SearchIndexService::indexCollection(*userId))
                                       .where("keywords", cloud::FilterOp::arrayContains, cloud::CloudValue(*first))
                                       .limit(kMaxEntries);
    Future<cloud::CloudQuerySnapshot> pending = database_.getQuery(read);
    const cloud::CloudQuerySnapshot found = co_await pending;

    std::unordered_set<std::string> tokens;
    for (const std::string& keyword : query.keywords()) {
        if (std::optional<std::string> token = KeywordTokens::indexToken(keyword, indexKey)) {
            tokens.insert(std::move(*token));
        }
    }
    if (tokens.empty()) {
        co_return scores;
    }
    for (const cloud::CloudDocumentSnapshot& entry : found.documents) {
        const std::string text = searchableTextOf(entry.data);
        const std::unordered_set<std::string> keywords = keywordsOf(entry.data);
        const auto matched = std::count_if(tokens.begin(), tokens.end(), [&](const std::string& token) {
            return text.find(token) != std::string::npos || keywords.contains(token);
        });
        if (matched > 0) {
            scores[std::string(entry.reference.id())] =
                std::clamp(static_cast<double>(matched) / static_cast<double>(tokens.size()), 0.0, 1.0);
        }
    }
    co_return scores;
}

}  // namespace quorvel::search
