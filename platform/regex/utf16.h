#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::regex {

// UTF-8 <-> UTF-16 conversion for text that crosses into the regex engine.
// Both directions are total: every malformed byte (or lone surrogate) becomes U+FFFD,
// so outside input never makes a conversion fail.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Appends one code point as UTF-8 (the caller passes a valid scalar value).
void appendUtf8(std::string& out, char32_t codePoint);

// Length of the text in UTF-16 code units, without building the converted string.
std::size_t utf16Length(std::string_view utf8);

// The first `maxUnits` UTF-16 code units of `text`; when the cut would split a surrogate
// pair, the lone high surrogate is dropped as well, so the result may be one unit shorter.
std::u16string_view truncateUtf16(std::u16string_view text, std::size_t maxUnits);

inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace quorvel::regex
