#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "features/search/data/relational_query_hints.h"

namespace quorvel::search {

// Finds "who" and "what happened" in a library query for the local query parse. Stateless.
class RelationalQueryExtractor {
public:
    RelationalQueryExtractor() = delete;

    // The action ("signed", "sent", ...) and the person the query names; the empty hints for a
    // blank query. Works on the lower-cased, trimmed query.
    static RelationalQueryHints extract(std::string_view query);

    // The lower-case words the hints used up, in first-seen order without repeats: the query
    // words of the action, then the words of the person name, then those of the matched text.
    static std::vector<std::string> tokensToStrip(const RelationalQueryHints& hints);
};

}  // namespace quorvel::search
