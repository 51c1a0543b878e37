#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::documents {

// A character reference past U+10FFFF in extracted text: ends the part or attempt being
// normalised.
class OfficeTextEntityError : public std::runtime_error {
public:
    explicit OfficeTextEntityError(const std::string& reference);
};

// Entities left in extracted text, replaced in a fixed order: the five named ones ("&amp;"
// first, so "&amp;lt;" ends as "<"), "&#10;", "&#13;", "&#9;", then every "&#xH;" and every
// "&#D;". A reference whose number does not parse stays as it is; one past U+10FFFF throws
// OfficeTextEntityError. UTF-8 in and out.
std::string decodeOfficeXmlEntities(std::string_view text);

// The clean form of extracted text: entities decoded, line ends unified to "\n", no-break spaces
// made plain, zero-width spaces and byte order marks removed, trailing blanks of each line
// dropped, at most one blank line in a row, trimmed. Absent when nothing is left.
std::optional<std::string> normalizeExtractedText(std::string_view text);

// Unicode white space (and the byte order mark) removed from both ends.
std::string trimUnicodeWhiteSpace(std::string_view text);
// Unicode white space (and the byte order mark) removed from the end.
std::string trimUnicodeWhiteSpaceEnd(std::string_view text);
// Whether the text holds anything but Unicode white space.
bool holdsMoreThanWhiteSpace(std::string_view text);

// The UTF-8 form of one code point; U+FFFD for a surrogate.
void appendCodePoint(std::string& out, char32_t codePoint);

}  // namespace quorvel::documents
