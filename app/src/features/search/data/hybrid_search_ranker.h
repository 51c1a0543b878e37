#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "features/documents/domain/document.h"
#include "features/search/data/parsed_query.h"
#include "features/search/data/search_citation.h"
#include "features/search/data/search_scoring_service.h"

namespace quorvel::search {

// Scores from 0 to 1 by document id.
using DocumentScores = std::unordered_map<std::string, double>;

// Fuses four scores of each document into one ranked list: the lexical score, an intent score of
// its own, the keyword-index score and the embedding similarity. Keeps no state between calls.
class HybridSearchRanker {
public:
    static constexpr double kLexicalWeight = 0.35;
    static constexpr double kIntentWeight = 0.30;
    static constexpr double kIndexWeight = 0.20;
    static constexpr double kVectorWeight = 0.15;
    // Raw-query pieces shorter than this are no intent terms.
    static constexpr std::size_t kMinTermLength = 3;

    struct SynonymGroup {
        std::string_view name;
        std::vector<std::string_view> words;
    };
    static const std::array<SynonymGroup, 5>& synonymGroups();

    explicit HybridSearchRanker(const SearchScoringService& scorer) : scorer_(scorer) {}

    // Every document with some score above 0, best first; no cut-off. A document the lexical
    // scorer excluded can still be listed through its other scores.
    std::vector<ScoredDocument> rankDocuments(const std::vector<documents::Document>& documents,
                                              const ParsedQuery& query, const DocumentScores& indexScores,
                                              const DocumentScores& vectorScores) const;

    // How well the document's texts answer the words and filters of the query, 0 to 1.
    static double intentScore(const documents::Document& document, const ParsedQuery& query);

private:
    const SearchScoringService& scorer_;
};

}  // namespace quorvel::search
