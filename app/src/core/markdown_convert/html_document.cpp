#include "core/markdown_convert/html_document.h"

#include <utility>

namespace quorvel::markdown_convert {

const std::string* HtmlNode::attribute(std::string_view name) const {
    for (const HtmlAttribute& attribute : attributes) {
        if (attribute.name == name) {
            return &attribute.value;
        }
    }
    return nullptr;
}

HtmlDocument::HtmlDocument() {
    HtmlNode document;
    document.kind = HtmlNodeKind::Document;
    nodes_.push_back(std::move(document));
}

std::size_t HtmlDocument::append(std::size_t parent, HtmlNode node) {
    const std::size_t index = nodes_.size();
    node.parent = parent;
    nodes_.push_back(std::move(node));
    nodes_[parent].children.push_back(index);
    return index;
}

}  // namespace quorvel::markdown_convert
