#include "xml/xml_namespaces.h"

#include "xml/detail/lazy_source.h"
#include "xml/detail/node_access.h"
#include "xml/xml_lazy.h"

namespace quorvel::xml {

namespace {

std::optional<std::string> optionalString(std::optional<std::string_view> value) {
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

// Whether the start tag of an element with unread attributes could declare a namespace.
bool mayDeclare(const XmlElement& element) {
    const detail::LazyElementState* state = detail::NodeAccess::lazy(element);
    const std::string_view text(*state->source->text());
    return text.substr(state->nameEnd, state->attributesEnd - state->nameEnd).find("xmlns") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> namespaceUnder(const XmlElement& element, const XmlElement* parent,
                                          std::optional<std::string_view> parentNamespace) {
    const XmlName& name = element.name();
    if (name.hasPrefix() && parent != nullptr && parent->prefix() == name.prefix() &&
        element.parentElement() == parent) {
        if (xmlAttributesUnread(element) && !mayDeclare(element)) {
            return optionalString(parentNamespace);
        }
        for (const XmlAttribute& attribute : element.attributes()) {
            if (attribute.name.prefix() == "xmlns" && attribute.name.local() == name.prefix()) {
                return attribute.value;
            }
        }
        return optionalString(parentNamespace);
    }
    const std::string key = name.hasPrefix() ? "xmlns:" + std::string(name.prefix()) : std::string("xmlns");
    for (const XmlElement* scope = &element; scope != nullptr; scope = scope->parentElement()) {
        if (const auto value = scope->attributeValue(key)) {
            return std::string(*value);
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::xml
