#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

// The command vocabulary of one language for destination search.
struct DestinationLocaleTerms {
    std::string language;
    std::vector<std::string> openPhrases;    // ask to open or show something; includes the go phrases
    std::vector<std::string> goPhrases;      // the subset that asks to go somewhere
    std::vector<std::string> fillerPhrases;  // politeness, articles, possessives, words for page or screen
    std::vector<std::string> recentPhrases;  // words for "last" and "latest"
    // Destination id to phrases in this language; the first phrase of each list is the main one.
    std::map<std::string, std::vector<std::string>, std::less<>> aliases;
};

// The languages of the vocabulary table, in table order.
inline constexpr std::string_view kDestinationTermLanguages[] = {"en", "de", "es", "fr", "it", "pt", "pl",
                                                                 "ru", "tr", "hi", "ar", "ja", "ko", "zh"};

// The constant table of the 14 rows, in the order above. Built from the embedded data on first use
// and kept for the life of the process; malformed embedded data is a build defect and throws.
std::span<const DestinationLocaleTerms> destinationLocaleTerms();

// The row whose language equals the code exactly, or null.
const DestinationLocaleTerms* destinationTermsFor(std::string_view languageCode);

// Reads one row from its JSON form (the embedded data format); throws std::invalid_argument naming
// what is wrong.
DestinationLocaleTerms parseDestinationLocaleTerms(std::string_view json);

}  // namespace quorvel::navigation
