#include "xml/xml_parent_node.h"

#include <stdexcept>

#include "xml/xml_element.h"
#include "xml/xml_leaf_nodes.h"

namespace quorvel::xml {

XmlParentNode::~XmlParentNode() = default;

XmlNode& XmlParentNode::appendChild(std::unique_ptr<XmlNode> child) {
    return insertChild(children().size(), std::move(child));
}

XmlNode& XmlParentNode::insertChild(std::size_t index, std::unique_ptr<XmlNode> child) {
    if (!child || child->type() == XmlNodeType::document) {
        throw std::invalid_argument("An XML node must be an element, text, comment or instruction to be a child");
    }
    if (index > children().size()) {
        throw std::out_of_range("XML child index out of range");
    }
    child->parentChanging();
    child->parent_ = this;
    return **children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::unique_ptr<XmlNode> XmlParentNode::removeChild(std::size_t index) {
    if (index >= children().size()) {
        throw std::out_of_range("XML child index out of range");
    }
    const auto at = children_.begin() + static_cast<std::ptrdiff_t>(index);
    (*at)->parentChanging();
    std::unique_ptr<XmlNode> child = std::move(*at);
    children_.erase(at);
    child->parent_ = nullptr;
    return child;
}

void XmlParentNode::clearChildren() {
    while (!children().empty()) {
        removeChild(children_.size() - 1);
    }
}

XmlElement& XmlParentNode::appendElement(std::string_view qualifiedName) {
    return static_cast<XmlElement&>(appendChild(std::make_unique<XmlElement>(qualifiedName)));
}

XmlText& XmlParentNode::appendText(std::string text) {
    return static_cast<XmlText&>(appendChild(std::make_unique<XmlText>(std::move(text))));
}

std::vector<XmlElement*> XmlParentNode::childElements() const {
    std::vector<XmlElement*> elements;
    for (const auto& child : children()) {
        if (XmlElement* element = child->asElement()) {
            elements.push_back(element);
        }
    }
    return elements;
}

XmlElement* XmlParentNode::firstChildElement(std::string_view qualifiedName) const {
    for (const auto& child : children()) {
        XmlElement* element = child->asElement();
        if (element != nullptr && element->qualifiedName() == qualifiedName) {
            return element;
        }
    }
    return nullptr;
}

XmlNode& XmlParentNode::appendBuiltChild(std::unique_ptr<XmlNode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

void XmlParentNode::copyChildrenInto(XmlParentNode& target) const {
    const NodeList& list = children();
    target.children_.reserve(list.size());
    for (const auto& child : list) {
        target.appendBuiltChild(child->clone());
    }
}

}  // namespace quorvel::xml
