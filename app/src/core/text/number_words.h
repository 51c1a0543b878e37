#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace quorvel::text {

// One language's words for the numbers 1 to 12: entry i holds every accepted form of the
// number i + 1 (cases, genders, variant spellings) joined by '|'.
struct NumberWords {
    std::string_view languageCode;
    std::array<std::string_view, 12> entries;
};

// Every language of the user interface, in table order.
const std::vector<NumberWords>& numberWordsTable();

}  // namespace quorvel::text
