#include "xml/xml_lazy.h"

#include "xml/detail/lazy_source.h"
#include "xml/detail/node_access.h"
#include "xml/detail/tree_builder.h"
#include "xml/detail/xml_chars.h"
#include "xml/xml_error.h"
#include "xml/xml_reader.h"

namespace quorvel::xml {

namespace {

// With depth 3 the grandchildren of the root are lazy: one read of a DOCX body builds the
// document, body and sections, and leaves every paragraph and table to be read on demand.
constexpr std::size_t kFirstPassLazyDepth = 3;

const detail::LazyElementState* unreadState(const XmlElement& element) {
    const detail::LazyElementState* state = detail::NodeAccess::lazy(element);
    return state != nullptr && detail::NodeAccess::childrenPending(element) ? state : nullptr;
}

}  // namespace

std::unique_ptr<XmlDocument> parseXmlDocumentLazy(std::string text, const std::vector<std::string>& watchedNames,
                                                  XmlLazyInside inside) {
    auto shared = std::make_shared<const std::string>(std::move(text));
    auto source = std::make_shared<detail::LazySource>(shared, watchedNames, std::move(inside));
    XmlReader reader(*shared, {XmlReadMode::document, XmlByteOrderMark::keepAsText, 0});
    auto document = std::make_unique<XmlDocument>();
    if (const XmlError error =
            detail::TreeBuilder(source->names(), source, kFirstPassLazyDepth).build(reader, *document)) {
        throw XmlParseException(error);
    }
    return document;
}

bool xmlAttributesUnread(const XmlElement& element) {
    return detail::NodeAccess::lazy(element) != nullptr && detail::NodeAccess::attributesPending(element);
}

bool xmlChildrenUnread(const XmlElement& element) { return unreadState(element) != nullptr; }

bool xmlMayHold(const XmlElement& element, std::string_view localName) {
    const detail::LazyElementState* state = unreadState(element);
    return state == nullptr || state->mayHoldNamed(localName, detail::localNameHash(localName));
}

bool xmlMayHoldAny(const XmlElement& element, const XmlLocalNames& localNames) {
    const detail::LazyElementState* state = unreadState(element);
    if (state == nullptr) {
        return true;
    }
    const detail::NamesMask& mask = state->source->namesMask(localNames);
    if ((state->watchedMask & mask.watchedBits) != 0) {
        return true;
    }
    for (const std::uint32_t hash : mask.otherHashes) {
        if (state->filterHas(hash)) {
            return true;
        }
    }
    return false;
}

bool xmlOnFirstChange(XmlElement& element, std::weak_ptr<void> target, XmlFirstChangeCallback callback) {
    detail::LazyElementState* state = detail::NodeAccess::lazy(element);
    if (state == nullptr || !detail::NodeAccess::attributesPending(element) ||
        !detail::NodeAccess::childrenPending(element) || element.parent() == nullptr) {
        return false;
    }
    std::erase_if(state->hooks, [](const detail::FirstChangeHook& hook) { return hook.target.expired(); });
    state->hooks.push_back({std::move(target), std::move(callback)});
    return true;
}

std::optional<XmlUnreadContent> xmlUnreadContent(const XmlNode& node) {
    const XmlElement* element = node.asElement();
    const detail::LazyElementState* state = element != nullptr ? unreadState(*element) : nullptr;
    if (state == nullptr) {
        return std::nullopt;
    }
    return XmlUnreadContent{state->source->text(), state->contentStart, state->contentEnd};
}

bool xmlSameUnread(const XmlNode& a, const XmlNode& b) {
    const XmlElement* first = a.asElement();
    const XmlElement* second = b.asElement();
    if (first == nullptr || second == nullptr || !xmlAttributesUnread(*first) || !xmlAttributesUnread(*second)) {
        return false;
    }
    const detail::LazyElementState* x = unreadState(*first);
    const detail::LazyElementState* y = unreadState(*second);
    return x != nullptr && y != nullptr && x->source->text() == y->source->text() && x->start == y->start &&
           first->isSelfClosing() == second->isSelfClosing() && first->qualifiedName() == second->qualifiedName();
}

}  // namespace quorvel::xml
