#include "shared/phone/phone_country.h"

#include <utility>

#include "shared/localization/country_names.h"

namespace quorvel {

PhoneCountry::PhoneCountry(std::string iso, std::string name, std::string dialCode)
    : iso_(std::move(iso)), name_(std::move(name)), dialCode_(std::move(dialCode)) {}

std::string_view PhoneCountry::dialDigits() const {
    std::string_view digits = dialCode_;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    return digits;
}

const PhoneRule* PhoneCountry::rule() const { return phoneRuleFor(iso_); }

std::string PhoneCountry::toString() const { return flag() + " " + dialCode_; }

std::string PhoneCountry::localizedName(std::string_view languageCode) const {
    return localizedCountryName(iso_, name_, languageCode);
}

std::string PhoneCountry::localizedName(std::string_view languageCode, const CountryNameLocalizer& localizer) const {
    return localizer(iso_, name_, languageCode);
}

std::string PhoneCountry::flagOf(std::string_view iso) {
    // Regional indicator A is U+1F1E6 = 'A' + 127397; in UTF-8 F0 9F 87 A6..BF.
    std::string flag;
    for (const char c : iso) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper >= 'A' && upper <= 'Z') {
            const char32_t symbol = static_cast<char32_t>(upper) + 127397;
            flag += static_cast<char>(0xF0 | (symbol >> 18));
            flag += static_cast<char>(0x80 | ((symbol >> 12) & 0x3F));
            flag += static_cast<char>(0x80 | ((symbol >> 6) & 0x3F));
            flag += static_cast<char>(0x80 | (symbol & 0x3F));
        } else {
            flag += c;
        }
    }
    return flag;
}

}  // namespace quorvel
