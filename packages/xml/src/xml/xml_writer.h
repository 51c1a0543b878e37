#pragma once

#include <string>

#include "xml/xml_attribute.h"
#include "xml/xml_node.h"

namespace quorvel::xml {

// Writes a node (a whole document, an element with its subtree, any other node) in the compact
// form: no indentation, no added declaration, attributes in list order with their own quotes,
// "<a/>" for an element without children whose self-closing flag is set. Text and values are
// copied as they are unless they hold something that must be escaped. Lazy elements reached
// are read (and their first-change hooks run).
//
// Escapes: in text "<" -> "&lt;", "&" -> "&amp;", "]]>" -> "]]&gt;"; in values their own quote
// -> "&quot;" or "&apos;", "&" and "<" as in text, TAB, LF and CR -> "&#x9;", "&#xA;", "&#xD;";
// in both, the C0 and C1 controls (U+0001-U+0008, U+000B, U+000C, U+000E-U+001F,
// U+007F-U+0084, U+0086-U+009F) -> "&#x" upper-case hex digits ";". Comments, CDATA sections
// and processing instructions are written as they are.
std::string xmlToString(const XmlNode& node);
std::string xmlToString(const XmlAttribute& attribute);

// The same as xmlToString.
inline std::string toXmlFast(const XmlNode& node) { return xmlToString(node); }

// Appends the written form of a node to `out`.
void appendXml(std::string& out, const XmlNode& node);

}  // namespace quorvel::xml
