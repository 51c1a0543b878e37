#pragma once

#include <string>
#include <string_view>

namespace quorvel::text {

// Folds shared by search texts and the patterns that search them. Every fold maps each
// UTF-16 code unit to exactly one code unit, so an offset into folded text is the same
// offset into the source text. The UTF-8 overloads convert (malformed bytes become U+FFFD)
// and give the folded text back as UTF-8; use the UTF-16 forms when offsets matter.

// Accent stripping and lower-casing: é, ß, ł, typographic quotes, no-break spaces and the
// like to their plain forms; any other unit to its lower-case form when that is one unit.
std::u16string foldSameLength(std::u16string_view text);
std::string foldSameLength(std::string_view text);

// Script-specific unifications (full-width ASCII, native digits, Arabic punctuation and
// letter variants, dotted capital I, Cyrillic io, ideographic space), then foldSameLength.
std::u16string foldQueryText(std::u16string_view text);
std::string foldQueryText(std::string_view text);

// An ECMAScript pattern with its literal characters folded by foldQueryText; escapes
// (\p{...}, \uXXXX, and any backslash with the character after it) are copied unchanged.
std::u16string foldQueryPattern(std::u16string_view pattern);
std::string foldQueryPattern(std::string_view pattern);

}  // namespace quorvel::text
