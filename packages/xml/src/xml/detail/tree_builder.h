#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "xml/detail/name_table.h"
#include "xml/xml_attribute.h"
#include "xml/xml_error.h"
#include "xml/xml_parent_node.h"
#include "xml/xml_reader.h"

namespace quorvel::xml::detail {

class LazySource;

// Attributes as read, with interned names and decoded values, appended to `out`.
void buildAttributes(NameTable& names, std::span<const XmlRawAttribute> raw, std::vector<XmlAttribute>& out);

// Builds nodes from a reader's events. With a lazy source, an element becomes a lazy element
// when exactly lazyDepth - 1 elements are open around it (counting the element being filled),
// or when the source's `inside` map names it for its parent; the subtree of a lazy element is
// only checked, and the local names in it recorded.
class TreeBuilder {
public:
    explicit TreeBuilder(NameTable& names, std::shared_ptr<LazySource> lazy = nullptr, std::size_t lazyDepth = 0);

    // Appends what the reader reads to `root`: a document, or the element whose content the
    // reader reads. Answers the reader's error, if any.
    XmlError build(XmlReader& reader, XmlParentNode& root);

private:
    NameTable& names_;
    std::shared_ptr<LazySource> lazy_;
    std::size_t lazyDepth_;
};

}  // namespace quorvel::xml::detail
