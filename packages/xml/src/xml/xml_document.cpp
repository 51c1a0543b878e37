#include "xml/xml_document.h"

#include "xml/xml_element.h"

namespace quorvel::xml {

XmlElement* XmlDocument::rootElement() const {
    for (const auto& child : children()) {
        if (XmlElement* element = child->asElement()) {
            return element;
        }
    }
    return nullptr;
}

std::unique_ptr<XmlNode> XmlDocument::clone() const { return cloneDocument(); }

std::unique_ptr<XmlDocument> XmlDocument::cloneDocument() const {
    auto copy = std::make_unique<XmlDocument>();
    copyChildrenInto(*copy);
    return copy;
}

}  // namespace quorvel::xml
