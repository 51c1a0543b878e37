#pragma once

#include <string>
#include <string_view>

namespace quorvel::documents {

// Helpers over UTF-16 text shared by the plain text, RTF and compound-file extraction. Text is
// measured and trimmed in UTF-16 code units, as the extraction rules count them.

// The text without leading and trailing white space (Unicode White_Space and U+FEFF).
std::u16string_view trimUnits(std::u16string_view text);
std::u16string_view trimLeadingUnits(std::u16string_view text);

// Every run of three or more "\n" collapsed to "\n\n".
std::u16string collapseBlankLines(std::u16string_view text);

// Whether the text holds anything but white space.
bool hasNonWhiteSpace(std::u16string_view text);

}  // namespace quorvel::documents
