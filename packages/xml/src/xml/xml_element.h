#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_attribute.h"
#include "xml/xml_name.h"
#include "xml/xml_parent_node.h"

namespace quorvel::xml {

namespace detail {
struct LazyElementState;
}

// An element: name, attributes in order, children, and whether it is written as an
// empty-element tag when it has no children.
//
// An element of a lazily read document (xml_lazy.h) starts with its attributes and children
// unread; the first call of attributes() or children() reads them from the source text and runs
// the element's first-change hooks. Those reads happen behind const accessors because they do
// not change what the element says; a lazy document belongs to one thread at a time.
class XmlElement final : public XmlParentNode {
public:
    explicit XmlElement(XmlName name, std::vector<XmlAttribute> attributes = {}, bool selfClosing = true);
    explicit XmlElement(std::string_view qualifiedName);
    ~XmlElement() override;

    const XmlName& name() const { return name_; }
    void setName(XmlName name) { name_ = std::move(name); }
    std::string_view qualifiedName() const { return name_.qualified(); }
    std::string_view localName() const { return name_.local(); }
    std::string_view prefix() const { return name_.prefix(); }

    const std::vector<XmlAttribute>& attributes() const {
        if (attributesPending_) {
            readPendingAttributes();
        }
        return attributes_;
    }
    std::vector<XmlAttribute>& mutableAttributes();
    const XmlAttribute* attribute(std::string_view qualifiedName) const;
    std::optional<std::string_view> attributeValue(std::string_view qualifiedName) const;
    // Replaces the value of an attribute of that name (keeping its quote) or appends one.
    void setAttribute(std::string_view qualifiedName, std::string value, XmlQuote quote = XmlQuote::doubleQuote);
    bool removeAttribute(std::string_view qualifiedName);

    // Written as "<a/>" when there are no children; a reader sets it for "<a/>" and for an end
    // tag after content, clears it for "<a></a>".
    bool isSelfClosing() const { return selfClosing_; }
    void setSelfClosing(bool selfClosing) { selfClosing_ = selfClosing; }

    // Whether the element was built by a lazy read (read since or not).
    bool isLazy() const { return lazy_ != nullptr; }

    std::unique_ptr<XmlNode> clone() const override;
    // A deep copy; an element with unread children gives an unread lazy copy.
    std::unique_ptr<XmlElement> cloneElement() const;

private:
    friend struct detail::NodeAccess;
    void readPendingAttributes() const;
    void readPendingChildren() const override;
    void parentChanging() override;

    XmlName name_;
    std::vector<XmlAttribute> attributes_;
    std::unique_ptr<detail::LazyElementState> lazy_;
    bool selfClosing_;
    bool attributesPending_ = false;
};

}  // namespace quorvel::xml
