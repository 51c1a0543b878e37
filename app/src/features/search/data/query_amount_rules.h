#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "features/search/data/parsed_query.h"

namespace quorvel::search {

struct QueryAmountMatch {
    AmountRange range{};
    // The part of the lower-case query that named the bounds.
    std::u16string matchedText{};
};

// Bounds a lower-case query names: "over $500", "under 20", "between 100 and 250"; the first
// pattern that matches with numbers that read wins. The currency sign is not kept.
std::optional<QueryAmountMatch> extractQueryAmountRange(std::u16string_view loweredQuery);

// "1,500" -> 1500, "1.5" -> 1.5: commas dropped, then digits with at most one point. "1.2.3",
// a lone point and a value too large for a double give nothing.
std::optional<double> readQueryNumber(std::u16string_view text);

}  // namespace quorvel::search
