#include "xml/xml_element.h"

#include <algorithm>

#include "xml/detail/lazy_source.h"
#include "xml/detail/node_access.h"
#include "xml/detail/xml_chars.h"

namespace quorvel::xml {

XmlElement::XmlElement(XmlName name, std::vector<XmlAttribute> attributes, bool selfClosing)
    : XmlParentNode(XmlNodeType::element),
      name_(std::move(name)),
      attributes_(std::move(attributes)),
      selfClosing_(selfClosing) {}

XmlElement::XmlElement(std::string_view qualifiedName) : XmlElement(XmlName(qualifiedName)) {}

XmlElement::~XmlElement() = default;

std::vector<XmlAttribute>& XmlElement::mutableAttributes() {
    attributes();
    return attributes_;
}

const XmlAttribute* XmlElement::attribute(std::string_view qualifiedName) const {
    for (const XmlAttribute& attribute : attributes()) {
        if (attribute.name.qualified() == qualifiedName) {
            return &attribute;
        }
    }
    return nullptr;
}

std::optional<std::string_view> XmlElement::attributeValue(std::string_view qualifiedName) const {
    const XmlAttribute* found = attribute(qualifiedName);
    return found != nullptr ? std::optional<std::string_view>(found->value) : std::nullopt;
}

void XmlElement::setAttribute(std::string_view qualifiedName, std::string value, XmlQuote quote) {
    for (XmlAttribute& attribute : mutableAttributes()) {
        if (attribute.name.qualified() == qualifiedName) {
            attribute.value = std::move(value);
            return;
        }
    }
    attributes_.emplace_back(qualifiedName, std::move(value), quote);
}

bool XmlElement::removeAttribute(std::string_view qualifiedName) {
    auto& list = mutableAttributes();
    const auto found = std::find_if(list.begin(), list.end(), [&](const XmlAttribute& attribute) {
        return attribute.name.qualified() == qualifiedName;
    });
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

std::unique_ptr<XmlNode> XmlElement::clone() const { return cloneElement(); }

std::unique_ptr<XmlElement> XmlElement::cloneElement() const {
    if (lazy_ && childrenPending()) {
        // Still unread: the copy reads the same source range when asked, and its attributes too
        // unless they were read (then it gets its own copies of them).
        auto copy = std::make_unique<XmlElement>(name_, std::vector<XmlAttribute>(), selfClosing_);
        detail::NodeAccess::makeLazy(*copy, lazy_->copyWithoutHooks());
        if (!attributesPending_) {
            copy->attributesPending_ = false;
            copy->attributes_ = attributes_;
        }
        return copy;
    }
    auto copy = std::make_unique<XmlElement>(name_, attributes(), selfClosing_);
    copyChildrenInto(*copy);
    return copy;
}

// Lazy elements come into being only through the toolkit's readers, always as heap objects
// that are not const, so casting const away to read them is sound.
void XmlElement::readPendingAttributes() const {
    auto& self = const_cast<XmlElement&>(*this);
    self.attributesPending_ = false;
    const detail::LazyElementState& state = *lazy_;
    const std::string_view text(*state.source->text());
    const std::string_view tag = text.substr(state.nameEnd, state.attributesEnd - state.nameEnd);
    if (std::any_of(tag.begin(), tag.end(), [](char c) { return !detail::isXmlSpace(c); })) {
        state.source->readAttributes(self, state.nameEnd, state.attributesEnd);
    }
    detail::runFirstChangeHooks(self);
}

void XmlElement::readPendingChildren() const {
    auto& self = const_cast<XmlElement&>(*this);
    self.setChildrenPending(false);
    const detail::LazyElementState& state = *lazy_;
    state.source->fill(self, state.contentStart, state.contentEnd);
    detail::runFirstChangeHooks(self);
}

void XmlElement::parentChanging() {
    if (lazy_ && !lazy_->hooks.empty()) {
        detail::runFirstChangeHooks(*this);
    }
}

namespace detail {

LazyElementState& NodeAccess::makeLazy(XmlElement& element, LazyElementState state) {
    element.lazy_ = std::make_unique<LazyElementState>(std::move(state));
    element.attributesPending_ = true;
    element.setChildrenPending(true);
    return *element.lazy_;
}

void runFirstChangeHooks(XmlElement& element) {
    LazyElementState* state = NodeAccess::lazy(element);
    if (state == nullptr || state->hooks.empty()) {
        return;
    }
    const std::vector<FirstChangeHook> hooks = std::move(state->hooks);
    state->hooks.clear();
    for (const FirstChangeHook& hook : hooks) {
        if (const std::shared_ptr<void> target = hook.target.lock()) {
            hook.callback(target);
        }
    }
}

}  // namespace detail

}  // namespace quorvel::xml
