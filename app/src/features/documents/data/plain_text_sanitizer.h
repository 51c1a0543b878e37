#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// Extracted text with its debris removed: every line trimmed, lines that look like leaked markup
// or package parts (isGarbageLine) dropped, no leading blank line and never two blank lines in a
// row. Absent when nothing is left. UTF-8 in and out.
std::optional<std::string> sanitizeExtractedText(std::string_view text);

// Whether one line is debris: XML declarations and bare tags, namespace declarations, prefixed
// tag soup, package part names, schema host names, Office producer lines, lines with too few
// letters, and long lines of three or fewer distinct characters. Lengths are UTF-16 code units.
bool isGarbageLine(std::string_view line);
bool isGarbageLine(std::u16string_view line);

}  // namespace quorvel::documents
