#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_local_names.h"

namespace quorvel::xml {

// Parent local name -> local name of children that stay lazy under such a parent when a lazy
// element's content is read (for a DOCX body: "tc" -> "p" keeps table-cell paragraphs lazy).
using XmlLazyInside = std::map<std::string, std::string, std::less<>>;

// At most this many watched names answer xmlMayHold exactly; later ones fall back to the filter.
inline constexpr std::size_t kMaxXmlWatchedNames = 30;

// Reads a document whose upper levels are built at once and whose grandchildren of the root
// element (for a DOCX body: paragraphs, tables, section properties) are lazy elements that read
// their attributes and children from `text` on first access. While unread, an element knows
// which watched local names (the first kMaxXmlWatchedNames of `watchedNames`) occur below it,
// and keeps a filter of all other names below it. Offsets in this API are byte offsets into
// the text. Throws XmlParseException on malformed or refused input.
std::unique_ptr<XmlDocument> parseXmlDocumentLazy(std::string text, const std::vector<std::string>& watchedNames,
                                                  XmlLazyInside inside = {});

// Whether the attributes or the children of an element are still unread (false for elements
// not built lazily).
bool xmlAttributesUnread(const XmlElement& element);
bool xmlChildrenUnread(const XmlElement& element);

// Whether the element's subtree may hold an element of the given local name: always true for
// an element that is not lazy or whose children were read; exact for watched names; otherwise
// false positives are possible, false negatives are not. The element's own name never counts.
bool xmlMayHold(const XmlElement& element, std::string_view localName);
bool xmlMayHoldAny(const XmlElement& element, const XmlLocalNames& localNames);

// Registers a hook that runs once, before the element is first read or moved (its attributes
// or children read, or it is attached to or detached from a parent), with the target while it
// is still alive. Refused (false) unless the element is lazy, entirely unread and has a parent.
using XmlFirstChangeCallback = std::function<void(const std::shared_ptr<void>& target)>;
bool xmlOnFirstChange(XmlElement& element, std::weak_ptr<void> target, XmlFirstChangeCallback callback);

template <typename T>
bool xmlOnFirstChange(XmlElement& element, const std::shared_ptr<T>& target, std::function<void(T&)> callback) {
    return xmlOnFirstChange(element, std::weak_ptr<void>(target),
                            [callback = std::move(callback)](const std::shared_ptr<void>& alive) {
                                callback(*std::static_pointer_cast<T>(alive));
                            });
}

// The source range of an element whose children are unread; nothing for any other node.
struct XmlUnreadContent {
    std::shared_ptr<const std::string> text;
    std::size_t contentStart = 0;
    std::size_t contentEnd = 0;

    std::string_view content() const {
        return std::string_view(*text).substr(contentStart, contentEnd - contentStart);
    }
};
std::optional<XmlUnreadContent> xmlUnreadContent(const XmlNode& node);

// True only for two lazy elements, both entirely unread, over the same source text object, at
// the same start, with the same self-closing flag and qualified name.
bool xmlSameUnread(const XmlNode& a, const XmlNode& b);

}  // namespace quorvel::xml
