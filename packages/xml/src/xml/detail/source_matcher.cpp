#include "xml/detail/source_matcher.h"

#include <string>

#include "xml/detail/lazy_source.h"
#include "xml/detail/node_access.h"
#include "xml/detail/xml_chars.h"
#include "xml/detail/xml_scanner.h"
#include "xml/xml_entities.h"
#include "xml/xml_leaf_nodes.h"

namespace quorvel::xml::detail {

namespace {

// Text as read equals a decoded string: raw equality when it holds no reference.
bool sameDecoded(std::string_view raw, const std::string& decoded) {
    return raw.find('&') == std::string_view::npos ? raw == decoded : decodeXmlText(raw) == decoded;
}

bool continuesName(char c) { return (byteClass(c) & (kNameChar | kNonAscii)) != 0; }

}  // namespace

SourceMatcher::SourceMatcher(std::string_view text, std::size_t end, std::size_t position, const XmlElement* excepted)
    : text_(text.substr(0, std::min(end, text.size()))), end_(text_.size()), pos_(position), excepted_(excepted) {}

bool SourceMatcher::startsWith(std::string_view prefix) const {
    return pos_ <= end_ && text_.substr(pos_).starts_with(prefix);
}

bool SourceMatcher::nameAt(std::size_t p, std::string_view name) const {
    return p <= end_ && text_.substr(p).starts_with(name) &&
           (p + name.size() >= end_ || !continuesName(text_[p + name.size()]));
}

std::size_t SourceMatcher::attributes(std::size_t p, const std::vector<XmlAttribute>& list) const {
    for (const XmlAttribute& attribute : list) {
        const std::size_t q = skipSpace(text_, p);
        const std::string_view name = attribute.name.qualified();
        if (q == p || !nameAt(q, name)) {
            return kNoOffset;
        }
        std::size_t r = skipSpace(text_, q + name.size());
        if (r >= end_ || text_[r] != '=') {
            return kNoOffset;
        }
        r = skipSpace(text_, r + 1);
        const char quote = attribute.quote == XmlQuote::doubleQuote ? '"' : '\'';
        if (r >= end_ || text_[r] != quote) {
            return kNoOffset;
        }
        const std::size_t close = text_.find(quote, r + 1);
        if (close == std::string_view::npos || !sameDecoded(text_.substr(r + 1, close - r - 1), attribute.value)) {
            return kNoOffset;
        }
        p = close + 1;
    }
    return p;
}

bool SourceMatcher::element(const XmlElement& element) {
    const std::string_view name = element.qualifiedName();
    if (!startsWith("<") || !nameAt(pos_ + 1, name)) {
        return false;
    }
    const LazyElementState* state = NodeAccess::lazy(element);
    const bool ownSource = state != nullptr && state->source->text()->data() == text_.data() && state->start == pos_;
    std::size_t p = pos_ + 1 + name.size();
    if (ownSource && NodeAccess::attributesPending(element)) {
        p = state->attributesEnd;
    } else {
        p = attributes(p, element.attributes());
        if (p == kNoOffset) {
            return false;
        }
        p = skipSpace(text_, p);
    }
    if (ownSource && NodeAccess::childrenPending(element) && state->elementEnd != kNoOffset &&
        state->elementEnd <= end_ && element.isSelfClosing() == state->selfClosingAsRead) {
        pos_ = state->elementEnd;
        return true;
    }
    if (p >= end_) {
        return false;
    }
    if (text_[p] == '/') {
        if (p + 1 >= end_ || text_[p + 1] != '>') {
            return false;
        }
        pos_ = p + 2;
        return element.children().empty() && element.isSelfClosing();
    }
    if (text_[p] != '>') {
        return false;
    }
    const std::string closing = "</" + std::string(name);
    if (&element == excepted_) {
        const std::size_t last = text_.rfind(closing);
        if (last == std::string_view::npos || last < p + 1) {
            return false;
        }
        contentStart_ = p + 1;
        contentEnd_ = last;
        pos_ = last;
    } else {
        pos_ = p + 1;
        const auto& children = element.children();
        if (!nodes(children, false) || (children.empty() && element.isSelfClosing())) {
            return false;
        }
    }
    if (!startsWith(closing)) {
        return false;
    }
    const std::size_t close = skipSpace(text_, pos_ + closing.size());
    if (close >= end_ || text_[close] != '>' || !nameAt(pos_ + 2, name)) {
        return false;
    }
    pos_ = close + 1;
    return true;
}

bool SourceMatcher::nodes(const XmlParentNode::NodeList& list, bool top) {
    std::size_t i = 0;
    for (;; ++i) {
        if (pos_ >= end_) {
            return top && i == list.size();
        }
        if (startsWith("</")) {
            return !top && i == list.size();
        }
        if (i == list.size()) {
            return false;
        }
        const XmlNode& node = *list[i];
        if (text_[pos_] != '<') {
            std::size_t runEnd = text_.find('<', pos_);
            runEnd = runEnd == std::string_view::npos ? end_ : runEnd;
            if (node.type() != XmlNodeType::text ||
                !sameDecoded(text_.substr(pos_, runEnd - pos_), static_cast<const XmlText&>(node).text())) {
                return false;
            }
            pos_ = runEnd;
        } else if (startsWith("<!--") || startsWith("<![CDATA[")) {
            const bool comment = startsWith("<!--");
            const XmlNodeType type = comment ? XmlNodeType::comment : XmlNodeType::cdata;
            const std::size_t open = comment ? 4 : 9;
            const std::size_t close = text_.find(comment ? "-->" : "]]>", pos_ + open);
            if (node.type() != type || close == std::string_view::npos ||
                text_.substr(pos_ + open, close - pos_ - open) != static_cast<const XmlCharacterData&>(node).text()) {
                return false;
            }
            pos_ = close + 3;
        } else if (startsWith("<?")) {
            if (!top || node.type() != XmlNodeType::declaration || !nameAt(pos_ + 2, "xml")) {
                return false;
            }
            std::size_t p = attributes(pos_ + 5, static_cast<const XmlDeclaration&>(node).attributes());
            if (p == kNoOffset) {
                return false;
            }
            p = skipSpace(text_, p);
            if (!text_.substr(p).starts_with("?>")) {
                return false;
            }
            pos_ = p + 2;
        } else if (startsWith("<!") || node.type() != XmlNodeType::element ||
                   !element(static_cast<const XmlElement&>(node))) {
            return false;
        }
    }
}

}  // namespace quorvel::xml::detail
