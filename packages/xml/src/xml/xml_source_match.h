#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "xml/xml_document.h"
#include "xml/xml_element.h"

namespace quorvel::xml {

// Whether the element, as it is now, equals the source text in [start, end): the same name,
// attributes in order with the same names, quotes and decoded values (white space inside the
// tag is free), the same children (text equal after decoding, comments and CDATA equal raw)
// and the same empty-element form. A lazy element that is still unread over this very text is
// taken as equal to its own range without being read. Processing instructions never match.
bool xmlElementMatchesSource(const XmlElement& element, std::string_view text, std::size_t start, std::size_t end);

// Compares a whole document with its source, leaving the content of `excepted` out. When
// everything else matches, the whole text was consumed and `excepted` was met, answers the
// byte range of its content in the text (content start, content end), so that a writer can
// splice new content into the untouched rest.
std::optional<std::pair<std::size_t, std::size_t>> xmlDocumentMatchesSourceExcept(const XmlDocument& document,
                                                                                  std::string_view text,
                                                                                  const XmlElement& excepted);

}  // namespace quorvel::xml
