#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// One row of the phone country table.
struct PhoneCountryRow {
    std::string_view iso;
    std::string_view name;
    std::string_view dialCode;
};

// The 245 countries and territories in their fixed order: 33 listed first, 157 further
// countries by English name, 32 smaller states and territories, 23 further territories.
// Members of the North American Numbering Plan all carry "+1", without area code.
std::span<const PhoneCountryRow> phoneCountryRows();

}  // namespace quorvel
