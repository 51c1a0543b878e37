#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::markdown_convert {

enum class HtmlNodeKind { Document, Element, Text, Other };

struct HtmlAttribute {
    std::string name;  // lower-case
    std::string value;
};

// One node of a parsed document. Nodes live in the document's table and refer to each other by
// index, so that no walk or destruction of a deep tree recurses.
struct HtmlNode {
    HtmlNodeKind kind = HtmlNodeKind::Other;
    // Elements: the lower-case tag name.
    std::string tag;
    // Text nodes: the decoded text; comments: their text.
    std::string text;
    std::vector<HtmlAttribute> attributes;
    std::vector<std::size_t> children;
    std::size_t parent = 0;

    bool isElement() const { return kind == HtmlNodeKind::Element; }
    bool isText() const { return kind == HtmlNodeKind::Text; }
    const std::string* attribute(std::string_view name) const;
};

// A parsed HTML document: node 0 is the document itself.
class HtmlDocument {
public:
    static constexpr std::size_t kDocument = 0;

    HtmlDocument();

    const HtmlNode& node(std::size_t index) const { return nodes_[index]; }
    std::size_t size() const { return nodes_.size(); }
    // The body element, when the document has one.
    std::optional<std::size_t> body() const { return body_; }

    // Builder operations of the parser.
    std::size_t append(std::size_t parent, HtmlNode node);
    HtmlNode& mutableNode(std::size_t index) { return nodes_[index]; }
    void setBody(std::size_t index) { body_ = index; }

private:
    std::vector<HtmlNode> nodes_;
    std::optional<std::size_t> body_;
};

}  // namespace quorvel::markdown_convert
