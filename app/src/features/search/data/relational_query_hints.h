#pragma once

#include <optional>
#include <string>

#include "features/search/data/query_action_intent.h"

namespace quorvel::search {

// The person and the action a library query names ("contracts signed by john smith").
struct RelationalQueryHints {
    // The cleaned name, each word capitalised ("John Smith").
    std::optional<std::string> personName{};
    std::optional<QueryActionIntent> actionIntent{};
    // The lower-case part of the query that named the person; empty when there is no person.
    std::string matchedText{};

    bool isEmpty() const { return !personName && !actionIntent && matchedText.empty(); }

    friend bool operator==(const RelationalQueryHints&, const RelationalQueryHints&) = default;
};

}  // namespace quorvel::search
