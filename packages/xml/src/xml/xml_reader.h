#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_error.h"
#include "xml/xml_raw_attribute.h"

namespace quorvel::xml {

enum class XmlEvent : std::uint8_t {
    none,  // before the first call of next()
    startElement,
    endElement,  // also reported right after the start of an empty-element tag ("<a/>")
    text,
    cdata,
    comment,
    processingInstruction,
    declaration,  // "<?xml …?>", its pseudo-attributes in attributes()
    endDocument,
    error,
};

enum class XmlReadMode : std::uint8_t {
    // A whole document: exactly one root element; an optional declaration before it; text,
    // comments and processing instructions anywhere around it (kept, not judged).
    document,
    // The content of an element: any number of elements and other nodes, no declaration.
    content,
};

enum class XmlByteOrderMark : std::uint8_t { skip, keepAsText };

struct XmlReaderOptions {
    XmlReadMode mode = XmlReadMode::document;
    XmlByteOrderMark byteOrderMark = XmlByteOrderMark::skip;
    // First byte to read. Offsets reported stay those of the whole input.
    std::size_t begin = 0;
};

// A forward-only pull reader over UTF-8 bytes. Events hand out views into the input, which must
// outlive the reader; text and attribute values are decoded only when asked. The reader itself
// allocates nothing per event once its attribute list and element stack have grown.
//
// It reads plain XML as office packages hold it and refuses the rest: a document type
// declaration (so no entity can come from outside the input), nesting past kMaxXmlDepth and
// more than kMaxXmlAttributes attributes on one tag. Every failure is an error event with a
// code and the byte offset where it was found; after it (and after endDocument) next() keeps
// answering the same event. The whole input is checked to be well-formed UTF-8 before the
// first event.
//
// Deliberately lenient, as the rest of the toolkit expects: attribute values may hold "<" and
// are not normalised, unknown entity references stay as written, text may stand outside the
// root element, and attribute names are not checked for duplicates or namespace bindings.
class XmlReader {
public:
    explicit XmlReader(std::string_view input, XmlReaderOptions options = {});

    XmlEvent next();
    XmlEvent event() const { return event_; }

    // Qualified name of a start or end tag, target of a processing instruction.
    std::string_view name() const { return name_; }
    std::string_view prefix() const;
    std::string_view localName() const;
    // Whether the current start or end element came from an empty-element tag.
    bool isEmptyElement() const { return emptyElement_; }
    // Attributes of a start tag, or the pseudo-attributes of the declaration, in input order.
    std::span<const XmlRawAttribute> attributes() const { return attributes_; }

    // The undecoded content of text, CDATA, a comment or a processing instruction's data.
    std::string_view rawText() const { return text_; }
    // rawText() with references decoded for text events; the raw text for the others.
    std::string text() const;
    void appendText(std::string& out) const;

    // Open elements around the current event, counting a start or end tag's own element.
    std::size_t depth() const { return depth_; }
    // Byte offsets of the current event's markup: its first byte and the byte after it. An end
    // element reported for an empty-element tag starts and ends after that tag.
    std::size_t offset() const { return start_; }
    std::size_t endOffset() const { return end_; }
    const XmlError& error() const { return error_; }
    std::string_view input() const { return input_; }

private:
    XmlEvent fail(XmlErrorCode code, std::size_t offset);
    XmlEvent finish();
    XmlEvent readText();
    XmlEvent readStartTag();
    XmlEvent readEndTag();
    XmlEvent readBang();
    XmlEvent readQuestion();

    std::string_view input_;
    XmlReadMode mode_;
    std::size_t pos_;
    XmlEvent event_ = XmlEvent::none;
    XmlError error_;
    std::string_view name_;
    std::string_view text_;
    std::vector<XmlRawAttribute> attributes_;
    std::vector<std::string_view> open_;  // names of the open elements, innermost last
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t depth_ = 0;
    bool emptyElement_ = false;
    bool pendingEnd_ = false;
    bool checkedUtf8_ = false;
    bool rootSeen_ = false;
    bool declarationSeen_ = false;
};

}  // namespace quorvel::xml
