#pragma once

#include <string_view>

namespace quorvel::text {

// A compact bidirectional class: l (left-to-right), r (right-to-left, Arabic letters
// included), en (European number), es (European separator), et (European terminator),
// an (Arabic number), cs (common separator), ws (white space), on (other neutral).
enum class BidiClass { l, r, en, es, et, an, cs, ws, on };

// "BidiClass.l" and so on.
std::string_view toString(BidiClass bidiClass);

// The class of a code point from a small range table, enough to split text into
// left-to-right and right-to-left runs and find a paragraph's first strong direction.
// Combining marks take the class of their range.
BidiClass bidiClassOf(char32_t codePoint);

}  // namespace quorvel::text
