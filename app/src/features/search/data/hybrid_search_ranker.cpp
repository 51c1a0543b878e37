#include "features/search/data/hybrid_search_ranker.h"

#include <algorithm>
#include <set>

#include "features/search/data/query_text.h"
#include "features/search/data/relational_document_matcher.h"

namespace quorvel::search {
namespace {

bool isAsciiAlphaNumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The query's keywords (lower case) and the pieces of its lower-cased text between runs of
// anything but a-z and 0-9 that are long enough.
std::set<std::string> intentTerms(const ParsedQuery& query) {
    std::set<std::string> terms;
    for (const std::string& keyword : query.keywords()) {
        terms.insert(query_text::lower(std::string_view(keyword)));
    }
    const std::string raw = query_text::lower(std::string_view(query.rawQuery()));
    std::string piece;
    const auto flush = [&] {
        if (piece.size() >= HybridSearchRanker::kMinTermLength) {
            terms.insert(piece);
        }
        piece.clear();
    };
    for (const char c : raw) {
        if (isAsciiAlphaNumeric(c)) {
            piece.push_back(c);
        } else {
            flush();
        }
    }
    flush();
    return terms;
}

double scoreOf(const DocumentScores& scores, const std::string& id) {
    const auto found = scores.find(id);
    return found == scores.end() ? 0.0 : found->second;
}

}  // namespace

const std::array<HybridSearchRanker::SynonymGroup, 5>& HybridSearchRanker::synonymGroups() {
    static const std::array<SynonymGroup, 5> groups{{
        {"invoice", {"invoice", "bill", "billing", "receipt", "payment"}},
        {"contract", {"contract", "agreement", "nda", "terms", "lease"}},
        {"passport", {"passport", "id", "identity", "visa"}},
        {"tax", {"tax", "w2", "1099", "vat", "return"}},
        {"signature", {"sign", "signature", "signed", "approval"}},
    }};
    return groups;
}

double HybridSearchRanker::intentScore(const documents::Document& document, const ParsedQuery& query) {
    std::vector<std::string_view> parts{document.title};
    for (const std::optional<std::string>* text :
         {&document.description, &document.category, &document.aiSummary, &document.rawText, &query.personName()}) {
        if (text->has_value()) {
            parts.emplace_back(**text);
        }
    }
    for (const std::string& tag : document.tags) {
        parts.emplace_back(tag);
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += ' ';
        }
        joined += parts[i];
    }
    const std::string haystack = query_text::lower(std::string_view(joined));
    if (haystack.empty()) {
        return 0.0;
    }

    const std::set<std::string> terms = intentTerms(query);
    double hits = 0.0;
    for (const std::string& term : terms) {
        if (haystack.find(term) != std::string::npos) {
            hits += 1.0;
        }
    }
    for (const SynonymGroup& group : synonymGroups()) {
        const bool inText = std::any_of(group.words.begin(), group.words.end(), [&](std::string_view word) {
            return haystack.find(word) != std::string::npos;
        });
        const bool asked = std::any_of(group.words.begin(), group.words.end(),
                                       [&](std::string_view word) { return terms.contains(std::string(word)); });
        if (inText && asked) {
            hits += 2.0;
        }
    }
    if (query.docType() && *query.docType() == document.type) {
        hits += 3.0;
    }
    if (query.personName() && RelationalDocumentMatcher::matchesPerson(document, *query.personName())) {
        hits += 4.0;
    }
    if (query.actionIntent() && RelationalDocumentMatcher::matchesAction(document, *query.actionIntent())) {
        hits += 2.0;
    }
    const double divisor = terms.empty() ? 1.0 : static_cast<double>(terms.size());
    return std::clamp(hits / divisor, 0.0, 1.0);
}

std::vector<ScoredDocument> HybridSearchRanker::rankDocuments(const std::vector<documents::Document>& documents,
                                                              const ParsedQuery& query,
                                                              const DocumentScores& indexScores,
                                                              const DocumentScores& vectorScores) const {
    std::unordered_map<std::string, const ScoredDocument*> lexicalById;
    const std::vector<ScoredDocument> lexical = scorer_.rankDocuments(documents, query);
    for (const ScoredDocument& result : lexical) {
        lexicalById.emplace(result.document.id, &result);
    }

    std::vector<ScoredDocument> ranked;
    for (const documents::Document& document : documents) {
        const auto found = lexicalById.find(document.id);
        const ScoredDocument* lexicalResult = found == lexicalById.end() ? nullptr : found->second;
        const double l = lexicalResult != nullptr ? lexicalResult->score : 0.0;
        const double i = intentScore(document, query);
        const double k = scoreOf(indexScores, document.id);
        const double e = scoreOf(vectorScores, document.id);
        if (l <= 0.0 && i <= 0.0 && k <= 0.0 && e <= 0.0) {
            continue;
        }
        const double fused =
            std::clamp(kLexicalWeight * l + kIntentWeight * i + kIndexWeight * k + kVectorWeight * e, 0.0, 1.0);
        ranked.push_back(ScoredDocument{document, fused,
                                        lexicalResult != nullptr ? lexicalResult->citations
                                                                 : std::vector<SearchCitation>{}});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const ScoredDocument& a, const ScoredDocument& b) { return a.score > b.score; });
    return ranked;
}

}  // namespace quorvel::search
