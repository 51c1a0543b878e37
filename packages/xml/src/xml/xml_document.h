#pragma once

#include <memory>

#include "xml/xml_parent_node.h"

namespace quorvel::xml {

// A document: its top-level nodes in order (declaration, text, comments, processing
// instructions and the root element).
class XmlDocument final : public XmlParentNode {
public:
    XmlDocument() : XmlParentNode(XmlNodeType::document) {}

    XmlElement* rootElement() const;

    std::unique_ptr<XmlNode> clone() const override;
    std::unique_ptr<XmlDocument> cloneDocument() const;
};

}  // namespace quorvel::xml
