#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::search::query_text {

// Small UTF-16 text operations shared by the query rules and the document matcher.

// Full Unicode lower-casing without a language ("MÜLLER" -> "müller"); may change the length.
std::u16string lower(std::u16string_view text);
std::string lower(std::string_view utf8Text);
// Without leading and trailing ECMAScript white space.
std::u16string_view trim(std::u16string_view text);
// Split on runs of white space; no empty pieces.
std::vector<std::u16string> splitOnWhiteSpace(std::u16string_view text);
// Whether `needle` occurs in `text`; an empty needle never does.
bool contains(std::u16string_view text, std::u16string_view needle);
// Position of the first occurrence, compared ASCII-case-insensitively (the texts looked for are
// ASCII words and phrases), or npos.
std::size_t findIgnoringCase(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);
// The first occurrence (case-insensitive, also inside a longer word) replaced by one blank; an
// empty needle changes nothing.
void replaceFirstWithBlank(std::u16string& text, std::u16string_view needle);
// Every occurrence, left to right, replaced by one blank.
void replaceAllWithBlank(std::u16string& text, std::u16string_view needle);

std::u16string utf16(std::string_view utf8);
std::string utf8(std::u16string_view utf16);

}  // namespace quorvel::search::query_text
