#pragma once

#include <memory>

#include "xml/xml_element.h"

namespace quorvel::xml {

// A copy of an element that still resolves every namespace prefix that was in scope where it
// stood: `root` owns a chain of wrapper elements, one per ancestor (innermost first), each
// named like its ancestor (as an unprefixed name) and carrying copies of only its namespace
// declarations; `element` is the copy inside. With no ancestors `root` is the copy itself.
struct XmlDetachedCopy {
    std::unique_ptr<XmlElement> root;
    XmlElement* element = nullptr;
};
XmlDetachedCopy xmlDetachedCopy(const XmlElement& element);

// For a lazy element whose children were read but which still equals its source text: a new
// lazy element over the same source range, entirely unread again. Otherwise a deep copy.
std::unique_ptr<XmlElement> xmlCopyAsRead(const XmlElement& element);

}  // namespace quorvel::xml
