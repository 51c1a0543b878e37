#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

// A display pattern for numbers of one digit count: each "#" takes one digit, every other
// character is copied.
struct PhoneFormat {
    int digits;
    std::string_view pattern;
};

// The national numbering rule of one country.
struct PhoneRule {
    // Trunk prefix dialled before national numbers: "0", "1", "8" or empty.
    std::string_view nationalPrefix;
    // The national display form starts with the trunk prefix.
    bool prefixInNational;
    // A leading 0 belongs to the national number and is never stripped.
    bool keepsLeadingZero;
    // Allowed count of national significant digits.
    int minDigits;
    int maxDigits;
    // Display patterns by digit count; a count includes the trunk prefix when prefixInNational.
    std::span<const PhoneFormat> formats;

    std::optional<std::string_view> patternFor(std::size_t digits) const;
};

// The rule of an upper-case ISO code; nothing for the countries without one.
const PhoneRule* phoneRuleFor(std::string_view iso);

}  // namespace quorvel
