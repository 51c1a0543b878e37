#pragma once

#include <cstdint>

namespace quorvel::pdf {

// The value of one hexadecimal digit, or -1 for any other byte.
inline int hexDigitValue(std::uint8_t c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// PDF white space: NUL, TAB, LF, FF, CR and space.
inline bool isPdfWhitespace(std::uint8_t c) noexcept {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

}  // namespace quorvel::pdf
