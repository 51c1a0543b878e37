#include "shared/phone/phone_locale.h"

#include <array>
#include <utility>

namespace quorvel {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDeprecatedRegions{{
    {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kDeprecatedLanguages{{
    {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"},
}};

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

template <std::size_t N>
std::string replaced(std::string code, const std::array<std::pair<std::string_view, std::string_view>, N>& table) {
    for (const auto& [old, successor] : table) {
        if (code == old) {
            return std::string(successor);
        }
    }
    return code;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isRegion(std::string_view subtag) {
    return (subtag.size() == 2 && isAlpha(subtag[0]) && isAlpha(subtag[1])) ||
           (subtag.size() == 3 && isDigit(subtag[0]) && isDigit(subtag[1]) && isDigit(subtag[2]));
}

}  // namespace

PhoneLocale::PhoneLocale(std::string_view language, std::string_view country)
    : languageCode(replaced(lower(language), kDeprecatedLanguages)),
      countryCode(replaced(upper(country), kDeprecatedRegions)) {}

PhoneLocale PhoneLocale::fromTag(std::string_view tag) {
    // POSIX forms carry an encoding and a modifier after the region.
    const std::size_t cut = tag.find_first_of(".@");
    if (cut != std::string_view::npos) {
        tag = tag.substr(0, cut);
    }
    std::string_view language;
    std::string_view country;
    bool first = true;
    while (!tag.empty()) {
        const std::size_t end = tag.find_first_of("-_");
        const std::string_view subtag = tag.substr(0, end);
        tag = end == std::string_view::npos ? std::string_view() : tag.substr(end + 1);
        if (first) {
            language = subtag;
            first = false;
        } else if (country.empty() && isRegion(subtag)) {
            country = subtag;
        }
    }
    return PhoneLocale(language, country);
}

}  // namespace quorvel
