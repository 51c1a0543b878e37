#pragma once

#include <cstdint>
#include <memory>

namespace quorvel::xml {

enum class XmlNodeType : std::uint8_t { document, element, text, cdata, comment, processingInstruction, declaration };

class XmlElement;
class XmlParentNode;

// A node of the XML document model. Nodes are owned by their parent (a document or element)
// through unique_ptr and know that parent; they are not copyable, clone() gives a deep copy.
class XmlNode {
public:
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    virtual ~XmlNode();

    XmlNodeType type() const { return type_; }
    XmlParentNode* parent() const { return parent_; }
    // The parent when it is an element.
    XmlElement* parentElement() const;

    XmlElement* asElement();
    const XmlElement* asElement() const;

    virtual std::unique_ptr<XmlNode> clone() const = 0;

protected:
    explicit XmlNode(XmlNodeType type) : type_(type) {}

private:
    friend class XmlParentNode;
    // Runs before the node is attached to or detached from a parent.
    virtual void parentChanging() {}

    XmlParentNode* parent_ = nullptr;
    XmlNodeType type_;
};

}  // namespace quorvel::xml
