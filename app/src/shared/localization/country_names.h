#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvel {

// The regions that have localized names: every two-letter ISO 3166-1 code except AQ, BV, GS,
// HM, PN, TF and UM, plus AC (Ascension Island), TA (Tristan da Cunha) and XK (Kosovo).
// Sorted.
extern const std::array<std::string_view, 245> kLocalizedCountryRegions;

// The country's name in the UI language: `englishName` for "en"; otherwise the CLDR territory
// name of `region` (any case) in that language (ICU) when the language is one of the 23 other
// app languages and the region one of kLocalizedCountryRegions; else `englishName`.
std::string localizedCountryName(std::string_view region, std::string_view englishName, std::string_view language);

}  // namespace quorvel
