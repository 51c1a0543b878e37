#pragma once

#include <string>
#include <vector>

#include "features/documents/domain/document.h"

namespace quorvel::search {

// A short piece of a document's text around a query word, with the paragraph it stands in.
struct SearchCitation {
    std::string snippet{};
    int paragraph = 1;  // 1-based

    // "P3: …", as a result row shows it.
    std::string label() const { return "P" + std::to_string(paragraph) + ": " + snippet; }

    friend bool operator==(const SearchCitation&, const SearchCitation&) = default;
};

// One search hit: the document, its score from 0 to 1 and the citations found in its text.
struct ScoredDocument {
    documents::Document document{};
    double score = 0.0;
    std::vector<SearchCitation> citations{};

    friend bool operator==(const ScoredDocument&, const ScoredDocument&) = default;
};

// The citations of a text for lower-case keywords: for each keyword in order its first occurrence,
// cut out with some context; at most kMaxCitations. Positions and lengths count UTF-16 units.
struct SearchCitations {
    static constexpr std::size_t kMaxCitations = 3;
    static constexpr std::size_t kContextBefore = 90;
    static constexpr std::size_t kContextAfter = 160;

    // None when the text is absent or blank or there are no keywords.
    static std::vector<SearchCitation> build(const std::optional<std::string>& text,
                                             const std::vector<std::string>& keywords);
};

}  // namespace quorvel::search
