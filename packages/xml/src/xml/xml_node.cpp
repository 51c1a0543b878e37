#include "xml/xml_node.h"

#include "xml/xml_element.h"

namespace quorvel::xml {

XmlNode::~XmlNode() = default;

XmlElement* XmlNode::parentElement() const {
    return parent_ != nullptr && parent_->type() == XmlNodeType::element ? static_cast<XmlElement*>(parent_)
                                                                          : nullptr;
}

XmlElement* XmlNode::asElement() {
    return type_ == XmlNodeType::element ? static_cast<XmlElement*>(this) : nullptr;
}

const XmlElement* XmlNode::asElement() const {
    return type_ == XmlNodeType::element ? static_cast<const XmlElement*>(this) : nullptr;
}

}  // namespace quorvel::xml
