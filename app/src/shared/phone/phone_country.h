#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shared/phone/phone_rule.h"

namespace quorvel {

// The name of a country in a UI language: (upper-case ISO code, English name, language code).
using CountryNameLocalizer =
    std::function<std::string(std::string_view iso, std::string_view englishName, std::string_view languageCode)>;

// One country or territory of the phone country table. Immutable; two countries are equal when
// their ISO codes are.
class PhoneCountry {
public:
    PhoneCountry(std::string iso, std::string name, std::string dialCode);

    // ISO 3166-1 alpha-2 code in upper case (also "XK", "AC", "TA").
    const std::string& iso() const { return iso_; }
    // English name.
    const std::string& name() const { return name_; }
    // "+" and the calling code, such as "+234".
    const std::string& dialCode() const { return dialCode_; }
    // The calling code without "+".
    std::string_view dialDigits() const;
    std::string flag() const { return flagOf(iso_); }
    // The national numbering rule; null for the countries without one.
    const PhoneRule* rule() const;
    // The flag, a blank and the dial code.
    std::string toString() const;
    // The name in a UI language (localizedCountryName: the CLDR name, English as fallback).
    std::string localizedName(std::string_view languageCode) const;
    // The name in a UI language, as `localizer` gives it.
    std::string localizedName(std::string_view languageCode, const CountryNameLocalizer& localizer) const;

    // The code upper-cased, each letter A-Z replaced by its regional indicator symbol (the pair
    // renders as the country's flag); other characters stay.
    static std::string flagOf(std::string_view iso);

    friend bool operator==(const PhoneCountry& a, const PhoneCountry& b) { return a.iso_ == b.iso_; }

private:
    std::string iso_;
    std::string name_;
    std::string dialCode_;
};

}  // namespace quorvel
