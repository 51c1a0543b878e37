#pragma once

namespace quorvel::text {

// Unicode White_Space plus the byte order mark: what trimming a field, a stored name or a route
// removes, and what makes a log piece blank.
constexpr bool isUnicodeWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// ECMAScript white space and line terminators: the same set without U+0085 (next line). What \s
// matches in a search pattern, and what trimming a query or a number word removes.
constexpr bool isEcmaWhiteSpace(char32_t c) { return c != 0x85 && isUnicodeWhiteSpace(c); }

}  // namespace quorvel::text
