#include "shared/phone/phone_countries.h"

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "regex/regex.h"
#include "regex/utf16.h"
#include "shared/localization/country_names.h"
#include "shared/phone/phone_country_table.h"
#include "shared/utils/text_trim.h"

namespace quorvel {
namespace {

// The country that a calling code shared by several rows stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kPreferredByDialCode{{
    {"+1", "US"},
    {"+7", "RU"},
    {"+39", "IT"},
    {"+44", "GB"},
    {"+47", "NO"},
    {"+61", "AU"},
    {"+212", "MA"},
    {"+262", "RE"},
    {"+290", "SH"},
    {"+358", "FI"},
    {"+590", "GP"},
    {"+599", "CW"},
}};

// The phone country of a UI language.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kDefaultCountryByLanguage{{
    {"de", "DE"},
    {"fr", "FR"},
    {"es", "ES"},
    {"it", "IT"},
    {"pt", "BR"},
    {"pl", "PL"},
    {"ru", "RU"},
    {"tr", "TR"},
    {"hi", "IN"},
    {"ar", "SA"},
    {"ja", "JP"},
    {"ko", "KR"},
    {"zh", "CN"},
}};

constexpr std::u16string_view kAccented = u"àáâãäåçèéêëìíîïñòóôõöùúûüýÿ’";
constexpr std::u16string_view kPlain = u"aaaaaaceeeeiiiinooooouuuuyy'";
static_assert(kAccented.size() == kPlain.size());

const std::unordered_map<std::string, std::size_t>& isoIndex() {
    static const std::unordered_map<std::string, std::size_t> index = [] {
        std::unordered_map<std::string, std::size_t> map;
        const auto& countries = PhoneCountries::all();
        for (std::size_t i = 0; i < countries.size(); ++i) {
            map.emplace(countries[i].iso(), i);
        }
        return map;
    }();
    return index;
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

std::optional<PhoneCountry> countryOfRegion(std::string_view region) {
    if (region.empty()) {
        return std::nullopt;
    }
    return PhoneCountries::byIso(region);
}

std::optional<PhoneCountry> countryOfLanguage(std::string_view language) {
    for (const auto& [code, iso] : kDefaultCountryByLanguage) {
        if (code == language) {
            return PhoneCountries::byIso(iso);
        }
    }
    return std::nullopt;
}

const regex::Regex& wordSeparators() {
    static const regex::Regex separators(R"([\s\-(]+)");
    return separators;
}

bool anyWordStartsWith(std::string_view name, std::string_view query) {
    std::size_t from = 0;
    auto check = [&](std::string_view word) { return word.starts_with(query); };
    const std::u16string name16 = regex::toUtf16(name);
    for (const auto& separator : wordSeparators().findAll(std::u16string_view(name16))) {
        if (check(regex::toUtf8(std::u16string_view(name16).substr(from, separator.start() - from)))) {
            return true;
        }
        from = separator.end();
    }
    return check(regex::toUtf8(std::u16string_view(name16).substr(from)));
}

}  // namespace

const std::vector<PhoneCountry>& PhoneCountries::all() {
    static const std::vector<PhoneCountry> countries = [] {
        std::vector<PhoneCountry> out;
        out.reserve(kCountryCount);
        for (const auto& row : phoneCountryRows()) {
            out.emplace_back(std::string(row.iso), std::string(row.name), std::string(row.dialCode));
        }
        return out;
    }();
    return countries;
}

std::optional<PhoneCountry> PhoneCountries::byIso(std::optional<std::string_view> iso) {
    if (!iso || iso->empty()) {
        return std::nullopt;
    }
    const auto& index = isoIndex();
    const auto found = index.find(asciiUpper(*iso));
    if (found == index.end()) {
        return std::nullopt;
    }
    return all()[found->second];
}

std::optional<PhoneCountry> PhoneCountries::byNumber(std::string_view digits) {
    for (std::size_t length = 3; length >= 1; --length) {
        if (length > digits.size()) {
            continue;
        }
        const std::string code = "+" + std::string(digits.substr(0, length));
        for (const auto& [dialCode, iso] : kPreferredByDialCode) {
            if (dialCode == code) {
                if (auto preferred = byIso(iso)) {
                    return preferred;
                }
            }
        }
        for (const auto& country : all()) {
            if (country.dialCode() == code) {
                return country;
            }
        }
    }
    return std::nullopt;
}

PhoneCountry PhoneCountries::initialFor(const std::optional<PhoneLocale>& appLocale,
                                        const std::vector<PhoneLocale>& platformLocales) {
    for (const auto& locale : platformLocales) {
        if (auto country = countryOfRegion(locale.countryCode)) {
            return *country;
        }
    }
    if (appLocale) {
        if (auto country = countryOfRegion(appLocale->countryCode)) {
            return *country;
        }
        if (auto country = countryOfLanguage(appLocale->languageCode)) {
            return *country;
        }
    }
    for (const auto& locale : platformLocales) {
        if (auto country = countryOfLanguage(locale.languageCode)) {
            return *country;
        }
    }
    return *byIso(kFallbackIso);
}

std::string PhoneCountries::fold(std::string_view text) {
    icu::UnicodeString folded =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    folded.toLower(icu::Locale::getRoot());
    for (std::int32_t i = 0; i < folded.length(); ++i) {
        const char16_t unit = folded.charAt(i);
        if (unit < 0x80) {
            continue;
        }
        const std::size_t at = kAccented.find(unit);
        if (at != std::u16string_view::npos) {
            folded.setCharAt(i, kPlain[at]);
        }
    }
    std::string out;
    folded.toUTF8String(out);
    return out;
}

std::vector<PhoneCountry> PhoneCountries::search(std::string_view query, const std::vector<PhoneCountry>& countries,
                                                 std::string_view languageCode) {
    return search(query, countries, languageCode, localizedCountryName);
}

std::vector<PhoneCountry> PhoneCountries::search(std::string_view query, const std::vector<PhoneCountry>& countries,
                                                 std::string_view languageCode,
                                                 const CountryNameLocalizer& localizer) {
    const std::string q = fold(trimWhiteSpace(query));
    if (q.empty()) {
        return countries;
    }
    const std::string digits = digitsOf(q);
    std::vector<std::pair<int, const PhoneCountry*>> scored;
    for (const auto& country : countries) {
        std::vector<std::string> names{fold(country.name())};
        std::string localized = fold(country.localizedName(languageCode, localizer));
        if (localized != names.front()) {
            names.push_back(std::move(localized));
        }
        const auto anyName = [&](auto&& test) { return std::any_of(names.begin(), names.end(), test); };
        int score = -1;
        if (asciiLower(country.iso()) == q) {
            score = 0;
        } else if (!digits.empty() && digits == country.dialDigits()) {
            score = 1;
        } else if (anyName([&](const std::string& name) { return name.starts_with(q); })) {
            score = 2;
        } else if (anyName([&](const std::string& name) { return anyWordStartsWith(name, q); })) {
            score = 3;
        } else if (anyName([&](const std::string& name) { return name.find(q) != std::string::npos; })) {
            score = 4;
        } else if (!digits.empty() && country.dialDigits().starts_with(digits)) {
            score = 10;
        }
        if (score >= 0) {
            scored.emplace_back(score, &country);
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PhoneCountry> out;
    out.reserve(scored.size());
    for (const auto& [score, country] : scored) {
        out.push_back(*country);
    }
    return out;
}

}  // namespace quorvel
