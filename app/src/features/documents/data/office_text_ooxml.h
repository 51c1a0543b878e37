#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::xml {
class XmlElement;
}

namespace quorvel::documents {

class OfficeTextPackage;

// The readers of the three OOXML formats. Each takes the whole file; fewer than 4 bytes or no
// ZIP signature give "". A damaged package or a passed limit throws out (the caller's attempt
// ends); a part that does not parse gives no text for that part only. Results are UTF-8 and not
// yet normalised as a whole.

// Body, headers (by number), footers, footnotes and endnotes, joined by blank lines.
std::string extractDocxText(std::string_view bytes);
// Every sheet's non-blank rows (cells joined by tabs), sheets joined by blank lines; shared and
// inline strings resolved, booleans as TRUE/FALSE, numbers as stored.
std::string extractXlsxText(std::string_view bytes);
// The slides' paragraphs; the notes' only when no slide holds text.
std::string extractPptxText(std::string_view bytes);

// The text of one DOCX or PPTX part ("" when it does not parse or holds nothing).
std::string extractDocxXmlPart(std::string_view partBytes);
std::string extractPptxXmlPart(std::string_view partBytes);

// The character of a Word symbol element (w:sym): its "char" attribute as hexadecimal, with
// every "F0" removed (the private-use symbol-font offset). Absent without a usable attribute.
std::optional<std::string> decodeWordSymbol(const xml::XmlElement& symbol);

// The element's text content: all descendant character data joined.
std::string xmlTextContent(const xml::XmlElement& element);

}  // namespace quorvel::documents
