#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::xml::detail {

inline constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

// Offset of the first byte that does not start or continue a well-formed UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF included), or kNoOffset.
std::size_t findInvalidUtf8(std::string_view bytes);

// The bytes with every maximal ill-formed subsequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

// Decodes one code point of well-formed UTF-8 at `p` (at least one byte before `end`) and
// advances `p` past it.
char32_t decodeUtf8(const char*& p, const char* end);

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace quorvel::xml::detail
