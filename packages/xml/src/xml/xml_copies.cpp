#include "xml/xml_copies.h"

#include "xml/detail/lazy_source.h"
#include "xml/detail/node_access.h"
#include "xml/xml_source_match.h"

namespace quorvel::xml {

XmlDetachedCopy xmlDetachedCopy(const XmlElement& element) {
    std::unique_ptr<XmlElement> current = element.cloneElement();
    XmlElement* const copy = current.get();
    for (const XmlElement* ancestor = element.parentElement(); ancestor != nullptr;
         ancestor = ancestor->parentElement()) {
        std::vector<XmlAttribute> declarations;
        for (const XmlAttribute& attribute : ancestor->attributes()) {
            if (attribute.name.qualified() == "xmlns" || attribute.name.prefix() == "xmlns") {
                declarations.push_back(attribute);
            }
        }
        auto wrapper = std::make_unique<XmlElement>(XmlName::unprefixed(ancestor->qualifiedName()),
                                                    std::move(declarations));
        wrapper->appendChild(std::move(current));
        current = std::move(wrapper);
    }
    return {std::move(current), copy};
}

std::unique_ptr<XmlElement> xmlCopyAsRead(const XmlElement& element) {
    const detail::LazyElementState* state = detail::NodeAccess::lazy(element);
    if (state != nullptr && !detail::NodeAccess::childrenPending(element) && state->elementEnd != detail::kNoOffset &&
        xmlElementMatchesSource(element, *state->source->text(), state->start, state->elementEnd)) {
        auto copy = std::make_unique<XmlElement>(element.name(), std::vector<XmlAttribute>(), element.isSelfClosing());
        detail::NodeAccess::makeLazy(*copy, state->copyWithoutHooks());
        return copy;
    }
    return element.cloneElement();
}

}  // namespace quorvel::xml
