#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::markdown_convert {

// One code point decoded from UTF-8; an invalid or cut sequence decodes as U+FFFD of length 1.
struct CodePoint {
    char32_t value;
    std::size_t length;
};
CodePoint decodeAt(std::string_view text, std::size_t at);
void appendUtf8(std::string& out, char32_t cp);

// White space as text trimming and collapsing see it: ASCII blanks and controls 9 to 13, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF.
bool isUnicodeSpace(char32_t cp);

std::string_view trimStart(std::string_view text);
std::string_view trimEnd(std::string_view text);
std::string_view trim(std::string_view text);

// Valid UTF-8: every invalid byte becomes U+FFFD.
std::string sanitizeUtf8(std::string_view text);

}  // namespace quorvel::markdown_convert
