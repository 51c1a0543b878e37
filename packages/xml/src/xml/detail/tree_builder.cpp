#include "xml/detail/tree_builder.h"

#include <cstring>
#include <string>

#include "xml/detail/lazy_source.h"
#include "xml/detail/node_access.h"
#include "xml/detail/xml_chars.h"
#include "xml/xml_element.h"
#include "xml/xml_entities.h"
#include "xml/xml_leaf_nodes.h"

namespace quorvel::xml::detail {

namespace {

std::string decodedValue(std::string_view raw) {
    return std::memchr(raw.data(), '&', raw.size()) == nullptr ? std::string(raw) : decodeXmlText(raw);
}

}  // namespace

void buildAttributes(NameTable& names, std::span<const XmlRawAttribute> raw, std::vector<XmlAttribute>& out) {
    out.reserve(out.size() + raw.size());
    for (const XmlRawAttribute& attribute : raw) {
        out.emplace_back(names.intern(attribute.name), decodedValue(attribute.rawValue), attribute.quote);
    }
}

TreeBuilder::TreeBuilder(NameTable& names, std::shared_ptr<LazySource> lazy, std::size_t lazyDepth)
    : names_(names), lazy_(std::move(lazy)), lazyDepth_(lazyDepth) {}

XmlError TreeBuilder::build(XmlReader& reader, XmlParentNode& root) {
    std::vector<XmlElement*> open;
    if (XmlElement* element = root.asElement()) {
        open.push_back(element);
    }
    // The lazy element whose subtree is being skipped, and how many of its elements are open.
    LazyElementState* pending = nullptr;
    XmlElement* pendingElement = nullptr;
    std::size_t skipDepth = 0;
    const char* const input = reader.input().data();

    for (;;) {
        const XmlEvent event = reader.next();
        if (pending != nullptr && event != XmlEvent::error && event != XmlEvent::endDocument) {
            if (event == XmlEvent::startElement) {
                ++skipDepth;
                const std::uint32_t k = localNameHash(reader.name());
                pending->sawName(k);
                pending->watchedMask |= lazy_->watchedBit(k, reader.name());
            } else if (event == XmlEvent::endElement && --skipDepth == 0) {
                if (!reader.isEmptyElement()) {
                    pending->contentEnd = reader.offset();
                    pending->elementEnd = reader.endOffset();
                    pending->selfClosingAsRead = pending->contentEnd != pending->contentStart;
                    pendingElement->setSelfClosing(pending->selfClosingAsRead);
                }
                pending = nullptr;
            }
            continue;
        }
        XmlParentNode& parent = open.empty() ? root : *open.back();
        switch (event) {
        case XmlEvent::startElement: {
            const bool lazy = lazy_ != nullptr && !open.empty() &&
                              (open.size() + 1 == lazyDepth_ ||
                               lazy_->lazyInside(open.back()->localName(), localPart(reader.name())));
            auto element = std::make_unique<XmlElement>(names_.intern(reader.name()));
            element->setSelfClosing(reader.isEmptyElement());
            if (lazy) {
                LazyElementState state;
                state.source = lazy_;
                state.start = reader.offset();
                state.nameEnd = static_cast<std::size_t>(reader.name().data() + reader.name().size() - input);
                state.attributesEnd = reader.endOffset() - (reader.isEmptyElement() ? 2 : 1);
                state.contentStart = reader.endOffset();
                state.selfClosingAsRead = reader.isEmptyElement();
                if (reader.isEmptyElement()) {
                    state.contentEnd = state.elementEnd = state.contentStart;
                }
                pending = &NodeAccess::makeLazy(*element, std::move(state));
                pendingElement = element.get();
                skipDepth = 1;
            } else {
                buildAttributes(names_, reader.attributes(), NodeAccess::attributes(*element));
            }
            XmlNode& added = NodeAccess::appendBuilt(parent, std::move(element));
            if (!lazy) {
                open.push_back(static_cast<XmlElement*>(&added));
            }
            break;
        }
        case XmlEvent::endElement: {
            XmlElement* element = open.back();
            open.pop_back();
            element->setSelfClosing(reader.isEmptyElement() || !NodeAccess::children(*element).empty());
            break;
        }
        case XmlEvent::text:
            NodeAccess::appendBuilt(parent, std::make_unique<XmlText>(reader.text()));
            break;
        case XmlEvent::cdata:
            NodeAccess::appendBuilt(parent, std::make_unique<XmlCData>(std::string(reader.rawText())));
            break;
        case XmlEvent::comment:
            NodeAccess::appendBuilt(parent, std::make_unique<XmlComment>(std::string(reader.rawText())));
            break;
        case XmlEvent::processingInstruction:
            NodeAccess::appendBuilt(parent, std::make_unique<XmlProcessingInstruction>(std::string(reader.name()),
                                                                                      std::string(reader.rawText())));
            break;
        case XmlEvent::declaration: {
            std::vector<XmlAttribute> attributes;
            buildAttributes(names_, reader.attributes(), attributes);
            NodeAccess::appendBuilt(parent, std::make_unique<XmlDeclaration>(std::move(attributes)));
            break;
        }
        case XmlEvent::endDocument:
            return {};
        case XmlEvent::error:
            return reader.error();
        case XmlEvent::none:
            break;
        }
    }
}

}  // namespace quorvel::xml::detail
