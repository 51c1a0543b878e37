#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xml/xml_element.h"

namespace quorvel::xml {

// The namespace URI of an element, given its parent element and the parent's URI. An element
// with the same prefix as its own parent inherits that URI unless it redeclares the prefix; an
// unread lazy element whose start tag holds no "xmlns" answers without reading its attributes.
// Otherwise the nearest declaration in scope decides ("xmlns:" + prefix, or "xmlns" for an
// unprefixed name), looked up on the element and then its ancestors; nothing when none.
std::optional<std::string> namespaceUnder(const XmlElement& element, const XmlElement* parent,
                                          std::optional<std::string_view> parentNamespace);

}  // namespace quorvel::xml
