#pragma once

#include <string>
#include <string_view>

namespace quorvel::navigation {

// The shared folding of text for matching: lower-cases, folds Latin, Cyrillic and Arabic letter
// variants to their base letters (ß to "ss"), drops combining and Arabic vowel marks and the
// tatweel, turns full-width ASCII forms into ASCII, and reduces every run of characters that are
// not letters, digits or marks to one blank, trimmed. Invalid UTF-8 is read as U+FFFD.
std::string foldForMatch(std::string_view text);

// Whether a code point is CJK (kana, CJK ideographs, Hangul syllables and jamo), and whether it
// is one of the Hangul ranges.
bool isCjkCodePoint(char32_t codePoint);
bool isHangulCodePoint(char32_t codePoint);
bool hasCjk(std::string_view text);
bool hasHangul(std::string_view text);

// Length of UTF-8 text in UTF-16 code units, the unit every length rule here counts in.
std::size_t utf16Length(std::string_view text);

}  // namespace quorvel::navigation
