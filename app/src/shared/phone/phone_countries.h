#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/phone/phone_country.h"
#include "shared/phone/phone_locale.h"

namespace quorvel {

// Lookups over the phone country table. Pure; the table and its ISO index are built once, on
// first use, and are safe to read from any thread.
class PhoneCountries {
public:
    static constexpr std::size_t kCountryCount = 245;
    // The country when nothing else chooses one.
    static constexpr std::string_view kFallbackIso = "NG";

    // The table, in its fixed order.
    static const std::vector<PhoneCountry>& all();
    // The country of an ISO code, compared in upper case; nothing for an absent, empty or
    // unknown code.
    static std::optional<PhoneCountry> byIso(std::optional<std::string_view> iso);
    // The country of an international number given as digits without "+": the longest
    // matching calling code of 3, 2 or 1 digits wins; a code that several rows share gives its
    // preferred country ("+1" the United States, "+7" Russia, "+44" the United Kingdom, ...),
    // else the first such row.
    static std::optional<PhoneCountry> byNumber(std::string_view digits);
    // The default country: the region of the first platform locale that has a known one, then
    // the app locale's region, then the default country of the app locale's or a platform
    // locale's language, then Nigeria.
    static PhoneCountry initialFor(const std::optional<PhoneLocale>& appLocale,
                                   const std::vector<PhoneLocale>& platformLocales);
    // The countries matching a typed query, best first: ISO code, calling code, name start,
    // word start, name substring, calling code start; ties keep the order of `countries`. An
    // empty query gives `countries` unchanged. Names are the English name and the name in
    // `languageCode` (localizedCountryName), both folded.
    static std::vector<PhoneCountry> search(std::string_view query, const std::vector<PhoneCountry>& countries,
                                            std::string_view languageCode);
    // The same with the names in `languageCode` as `localizer` gives them.
    static std::vector<PhoneCountry> search(std::string_view query, const std::vector<PhoneCountry>& countries,
                                            std::string_view languageCode, const CountryNameLocalizer& localizer);
    // Lower case with the common Latin accents removed and the typographic apostrophe made
    // plain, for matching typed queries against names.
    static std::string fold(std::string_view text);
};

}  // namespace quorvel
