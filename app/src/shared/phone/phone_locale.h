#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The parts of a locale that choose a default phone country, in canonical form: deprecated
// language codes ("iw", "in", ...) and region codes ("BU", "DD", "FX", "TP", "YD", "ZR") are
// replaced by their successors.
struct PhoneLocale {
    // Lower case, such as "en"; may be empty.
    std::string languageCode;
    // Upper case, such as "GB"; empty when the locale names no region.
    std::string countryCode;

    PhoneLocale() = default;
    PhoneLocale(std::string_view language, std::string_view country = {});

    // Reads a tag such as "en-GB", "en_GB", "zh-Hant-TW" or "de_DE.UTF-8@euro": the first
    // subtag is the language, a later two-letter or three-digit subtag the region.
    static PhoneLocale fromTag(std::string_view tag);
};

}  // namespace quorvel
