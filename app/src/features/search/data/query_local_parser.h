#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/documents/domain/document_type.h"
#include "features/search/data/parsed_query.h"
#include "features/search/data/query_date_rules.h"

namespace quorvel::search {

// The rule-based reading of a library query: date, amount, document type, person and action,
// tags, then the words left over as keywords. Never fails; stateless.
class QueryLocalParser {
public:
    static constexpr double kFilterConfidence = 0.8;
    static constexpr double kKeywordsOnlyConfidence = 0.3;

    QueryLocalParser() = delete;

    // `text` is the trimmed query, already cut to its allowed length.
    static ParsedQuery parse(std::string_view text, const QueryClockReading& clock);

    // The first document kind the lower-case query names ("invoices", "id card", "passport").
    static std::optional<documents::DocumentType> extractDocType(std::u16string_view loweredQuery);
    // "#tax" tags in order (repeats kept), then "tagged x" / "tag: x" ones not yet listed.
    static std::vector<std::string> extractTags(std::u16string_view text);
    // The lower-case words of the text without stop words, "#" words and non-word characters.
    static std::vector<std::string> extractKeywords(std::u16string_view text);
};

}  // namespace quorvel::search
