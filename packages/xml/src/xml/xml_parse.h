#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "xml/xml_document.h"

namespace quorvel::xml {

// Reads XML text (UTF-8) into a document, keeping every node: text and white space around the
// root, comments, CDATA sections, processing instructions, the declaration, the quote of each
// attribute and whether each empty element was written "<a/>" or "<a></a>". A byte order mark
// at the start stays as a text node, as text that held one would. Throws XmlParseException
// (with the byte offset) on malformed or refused input.
std::unique_ptr<XmlDocument> parseXmlDocument(std::string_view text);

enum class XmlMalformedUtf8 : std::uint8_t { reject, replace };

// The same over the raw bytes of an XML part: a leading byte order mark is skipped, and with
// XmlMalformedUtf8::replace malformed UTF-8 is read as U+FFFD instead of failing.
std::unique_ptr<XmlDocument> parseXmlBytes(std::string_view bytes,
                                           XmlMalformedUtf8 malformed = XmlMalformedUtf8::reject);

// Whether the text reads as a document, without building it.
bool fastXmlChecks(std::string_view text);

}  // namespace quorvel::xml
