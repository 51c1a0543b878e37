#include "xml/xml_fast_find.h"

#include "xml/detail/lazy_element_state.h"
#include "xml/detail/node_access.h"
#include "xml/detail/xml_chars.h"

namespace quorvel::xml {

XmlNamedDescendants::XmlNamedDescendants(const XmlNode& start, std::string_view name, Match match)
    : start_(&start),
      name_(name),
      local_(detail::localPart(name)),
      localHash_(detail::localNameHash(local_)),
      match_(match) {}

std::vector<XmlElement*> XmlNamedDescendants::toVector() const {
    std::vector<XmlElement*> found;
    for (XmlElement& element : *this) {
        found.push_back(&element);
    }
    return found;
}

XmlNamedDescendants::Iterator::Iterator(const XmlNamedDescendants& owner) : owner_(&owner) {
    if (owner.start_->type() == XmlNodeType::document || owner.start_->type() == XmlNodeType::element) {
        pushChildren(static_cast<const XmlParentNode&>(*owner.start_));
    }
    advance();
}

void XmlNamedDescendants::Iterator::pushChildren(const XmlParentNode& parent) {
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (XmlElement* element = (*it)->asElement()) {
            stack_.push_back(element);
        }
    }
}

void XmlNamedDescendants::Iterator::advance() {
    while (!stack_.empty()) {
        XmlElement* element = stack_.back();
        stack_.pop_back();
        const detail::LazyElementState* state = detail::NodeAccess::lazy(*element);
        if (state == nullptr || !detail::NodeAccess::childrenPending(*element) ||
            state->mayHoldNamed(owner_->local_, owner_->localHash_)) {
            pushChildren(*element);
        }
        const bool match = owner_->match_ == Match::qualifiedName ? element->qualifiedName() == owner_->name_
                                                                  : element->localName() == owner_->local_;
        if (match) {
            current_ = element;
            return;
        }
    }
    current_ = nullptr;
}

XmlNamedDescendants allNamed(const XmlNode& node, std::string_view qualifiedName) {
    return {node, qualifiedName, XmlNamedDescendants::Match::qualifiedName};
}

XmlNamedDescendants allLocal(const XmlNode& node, std::string_view localName) {
    return {node, localName, XmlNamedDescendants::Match::localName};
}

}  // namespace quorvel::xml
