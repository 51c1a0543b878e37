#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "xml/detail/utf8.h"
#include "xml/xml_attribute.h"
#include "xml/xml_element.h"

namespace quorvel::xml::detail {

// Walks a source text alongside a tree and tells whether they say the same. Optionally skips
// the content of one excepted element and records where that content lies.
class SourceMatcher {
public:
    SourceMatcher(std::string_view text, std::size_t end, std::size_t position, const XmlElement* excepted = nullptr);

    // Whether the element equals the text at the position; advances past it.
    bool element(const XmlElement& element);
    // Whether the nodes equal the text in order up to the parent's end tag, or for `top` up to
    // the end position.
    bool nodes(const XmlParentNode::NodeList& list, bool top);

    std::size_t position() const { return pos_; }
    std::size_t contentStart() const { return contentStart_; }
    std::size_t contentEnd() const { return contentEnd_; }

private:
    bool startsWith(std::string_view prefix) const;
    bool nameAt(std::size_t p, std::string_view name) const;
    // Matches the attributes from `p` (right after a name); the position after the last value.
    std::size_t attributes(std::size_t p, const std::vector<XmlAttribute>& list) const;

    std::string_view text_;
    std::size_t end_;
    std::size_t pos_;
    const XmlElement* excepted_;
    std::size_t contentStart_ = kNoOffset;
    std::size_t contentEnd_ = kNoOffset;
};

}  // namespace quorvel::xml::detail
