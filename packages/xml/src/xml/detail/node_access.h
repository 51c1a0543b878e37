#pragma once

#include <memory>
#include <vector>

#include "xml/detail/lazy_element_state.h"
#include "xml/xml_element.h"

namespace quorvel::xml::detail {

// The toolkit's own way past the public accessors: building trees without running hooks, and
// the lazy state of elements.
struct NodeAccess {
    static XmlNode& appendBuilt(XmlParentNode& parent, std::unique_ptr<XmlNode> child) {
        return parent.appendBuiltChild(std::move(child));
    }
    static void copyChildren(const XmlParentNode& from, XmlParentNode& to) { from.copyChildrenInto(to); }
    static std::vector<XmlAttribute>& attributes(XmlElement& element) { return element.attributes_; }
    static XmlParentNode::NodeList& children(XmlParentNode& parent) { return parent.children_; }

    static LazyElementState* lazy(const XmlElement& element) { return element.lazy_.get(); }
    static LazyElementState& makeLazy(XmlElement& element, LazyElementState state);
    static bool attributesPending(const XmlElement& element) { return element.attributesPending_; }
    static bool childrenPending(const XmlElement& element) { return element.childrenPending(); }
    static void setAttributesPending(XmlElement& element, bool pending) { element.attributesPending_ = pending; }
    static void setChildrenPending(XmlElement& element, bool pending) { element.setChildrenPending(pending); }
};

// Runs the element's first-change hooks once: takes the list off the element and calls each
// hook whose target is still alive, in registration order.
void runFirstChangeHooks(XmlElement& element);

}  // namespace quorvel::xml::detail
