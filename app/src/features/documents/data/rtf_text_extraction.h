#pragma once

#include <string>
#include <string_view>

namespace quorvel::documents {

// Group depth at or below which RTF characters are kept: the document body (1) and simple groups
// inside it (2). Deeper destinations (font and colour tables, style sheets, pictures) are dropped.
inline constexpr int kRtfMaxTextDepth = 2;

// The plain text of an RTF document in one pass: text at depth 2 or less, "\par" and "\line" as
// line breaks, "\tab" as a tab, escaped "\\", "\{" and "\}" at any depth; other control words and
// their numeric parameters vanish, and so do raw line breaks of the source. "\'hh" is a byte read
// as Windows-1252, "\uN" a UTF-16 unit whose fallback characters ("\ucN", one by default) are
// skipped; ignorable destinations ("{\*...}") and the font, colour, style, list and
// information tables are left out whole. Trimmed, possibly empty.
std::u16string extractRtfText(std::u16string_view text);
// The same over UTF-8 text (malformed bytes become U+FFFD); the result is UTF-8.
std::string extractRtfText(std::string_view text);

}  // namespace quorvel::documents
