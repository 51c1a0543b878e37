#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "features/search/data/explorer_parsed_query_parts.h"

namespace quorvel::explorer {

// One parsed explorer search line: the query the file index runs, the chips of what was
// recognised (in the order met, no two equal) and the issues found on the way. Immutable.
class ParsedQuery {
public:
    // Of equal chips only the first is kept.
    ParsedQuery(SearchQuery query, std::vector<QueryChip> chips, std::vector<QueryIssue> issues);

    const SearchQuery& query() const { return query_; }
    std::span<const QueryChip> chips() const { return chips_; }
    std::span<const QueryIssue> issues() const { return issues_; }

    // No issue blocks the search.
    bool isRunnable() const;
    // The chips composed back into a query line.
    std::string canonical() const;
    std::size_t hash() const;
    // "ParsedQuery(" + query + ", chips: [...]" + (", issues: [...]" when any) + ")"
    std::string toString() const;

    friend bool operator==(const ParsedQuery&, const ParsedQuery&) = default;

private:
    SearchQuery query_;
    std::vector<QueryChip> chips_;
    std::vector<QueryIssue> issues_;
};

// Whether the explorer search runs a parsed line: runnable, and either something to look for
// or a sort other than relevance.
bool shouldRunExplorerQuery(const ParsedQuery& parsed);

inline constexpr const char* kBlockingQueryNotSaved = "A query with a blocking issue cannot be saved.";

// The line a saved explorer query stores: its chips composed. Throws std::invalid_argument
// for a query with a blocking issue.
std::string savedExplorerQueryText(const ParsedQuery& parsed);

}  // namespace quorvel::explorer

template <>
struct std::hash<quorvel::explorer::ParsedQuery> {
    std::size_t operator()(const quorvel::explorer::ParsedQuery& parsed) const { return parsed.hash(); }
};
