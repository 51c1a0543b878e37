#pragma once

#include <vector>

#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/domain/document.h"
#include "features/search/data/parsed_query.h"
#include "features/search/data/search_citation.h"

namespace quorvel::search {

// The lexical score of library documents for a parsed query: the structured filters as hard or
// soft conditions, keyword hits weighed by where they occur and a small recency bonus. Pure;
// keeps no state between calls. The clock and zone are borrowed (dates of a query are local).
class SearchScoringService {
public:
    static constexpr double kTypeWeight = 0.25;
    static constexpr double kDateWeight = 0.2;
    static constexpr double kPersonWeight = 0.2;
    static constexpr double kActionWeight = 0.15;
    static constexpr double kActionPersonBonus = 0.1;
    static constexpr double kAmountWeight = 0.15;
    static constexpr double kTagWeight = 0.15;
    static constexpr double kKeywordWeight = 0.35;
    static constexpr double kRecencyWeight = 0.05;
    static constexpr int kRecencyDays = 365;

    SearchScoringService(const WallClock& clock, const LocalTimeZone& zone) : clock_(clock), zone_(zone) {}

    // The documents with a score above 0, best first, each with its citations. Empty for a query
    // with neither text nor structured filters.
    std::vector<ScoredDocument> rankDocuments(const std::vector<documents::Document>& documents,
                                              const ParsedQuery& query) const;

    // The lexical score of one document, 0 to 1.
    double scoreDocument(const documents::Document& document, const ParsedQuery& query) const;

    // Where the keywords (lower case) occur: 3 per title hit, else 2 in tags or category, else 1
    // in the text; over 3 per keyword. 0 to 1.
    static double keywordScore(const documents::Document& document, const std::vector<std::string>& keywords);

private:
    bool inDateRange(const documents::Document& document, const ParsedQuery& query) const;

    const WallClock& clock_;
    const LocalTimeZone& zone_;
};

}  // namespace quorvel::search
