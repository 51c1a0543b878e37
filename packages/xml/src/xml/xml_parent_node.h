#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_node.h"

namespace quorvel::xml {

class XmlText;

namespace detail {
struct NodeAccess;
}

// A node with children: the document or an element. The child list of a lazily read element is
// filled from its source on first access (see xml_lazy.h).
class XmlParentNode : public XmlNode {
public:
    using NodeList = std::vector<std::unique_ptr<XmlNode>>;

    const NodeList& children() const {
        if (childrenPending_) {
            readPendingChildren();
        }
        return children_;
    }
    bool hasChildren() const { return !children().empty(); }

    XmlNode& appendChild(std::unique_ptr<XmlNode> child);
    XmlNode& insertChild(std::size_t index, std::unique_ptr<XmlNode> child);
    std::unique_ptr<XmlNode> removeChild(std::size_t index);
    void clearChildren();

    XmlElement& appendElement(std::string_view qualifiedName);
    XmlText& appendText(std::string text);

    // The element children, and the first element child with the given qualified name.
    std::vector<XmlElement*> childElements() const;
    XmlElement* firstChildElement(std::string_view qualifiedName) const;

protected:
    explicit XmlParentNode(XmlNodeType type) : XmlNode(type) {}
    ~XmlParentNode() override;

    void setChildrenPending(bool pending) { childrenPending_ = pending; }
    bool childrenPending() const { return childrenPending_; }
    // Appends without reading pending children and without first-change hooks: for readers
    // that build the tree.
    XmlNode& appendBuiltChild(std::unique_ptr<XmlNode> child);
    void copyChildrenInto(XmlParentNode& target) const;

private:
    friend struct detail::NodeAccess;
    virtual void readPendingChildren() const {}

    NodeList children_;
    bool childrenPending_ = false;
};

}  // namespace quorvel::xml
