#pragma once

#include <string_view>

namespace quorvel {

// White space as text fields and stored names treat it: Unicode White_Space plus the byte
// order mark.
constexpr bool isTrimmableSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// The UTF-8 text without leading and trailing white space (isTrimmableSpace). Malformed
// bytes are never white space, so they stay.
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace quorvel
