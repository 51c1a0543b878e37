#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_element.h"

namespace quorvel::xml {

// The descendant elements of a node (never the node itself) whose name equals a given name, in
// document order, found as the walk goes. An unread lazy element whose subtree cannot hold the
// name (xmlMayHold) is not entered; it is still yielded when its own name matches. Elements that
// are entered are read. The node must outlive the sequence, and the sequence its iterators.
class XmlNamedDescendants {
public:
    enum class Match : std::uint8_t { qualifiedName, localName };

    XmlNamedDescendants(const XmlNode& start, std::string_view name, Match match);

    class Iterator {
    public:
        using value_type = XmlElement;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        XmlElement& operator*() const { return *current_; }
        XmlElement* operator->() const { return current_; }
        Iterator& operator++() {
            advance();
            return *this;
        }
        void operator++(int) { advance(); }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.current_ == nullptr; }

    private:
        friend class XmlNamedDescendants;
        explicit Iterator(const XmlNamedDescendants& owner);
        void pushChildren(const XmlParentNode& parent);
        void advance();

        const XmlNamedDescendants* owner_ = nullptr;
        std::vector<XmlElement*> stack_;
        XmlElement* current_ = nullptr;
    };

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }
    std::vector<XmlElement*> toVector() const;

private:
    const XmlNode* start_;
    std::string name_;
    std::string local_;  // the part of the name after its last colon
    std::uint32_t localHash_;
    Match match_;
};

// Descendants by qualified name ("w:p") or by local name (the part after the last colon of the
// name given, compared with each element's local name).
XmlNamedDescendants allNamed(const XmlNode& node, std::string_view qualifiedName);
XmlNamedDescendants allLocal(const XmlNode& node, std::string_view localName);

}  // namespace quorvel::xml
