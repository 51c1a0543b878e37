// Arbitrary bytes as XML. The pull reader and the document parsers must agree on whether the
// input reads; a document that reads writes out as text that reads again to the same text; a
// lazily read document finds the same elements and writes the same text as an eager one; an
// eager document matches its own source (processing instructions aside).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xml/xml_entities.h"
#include "xml/xml_error.h"
#include "xml/xml_fast_find.h"
#include "xml/xml_lazy.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_parse.h"
#include "xml/xml_reader.h"
#include "xml/xml_source_match.h"
#include "xml/xml_writer.h"

namespace {

using namespace quorvel::xml;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct PullResult {
    bool ok = false;
    bool instructions = false;
    std::size_t rootStart = 0;
    std::size_t rootEnd = 0;
};

PullResult pull(std::string_view input) {
    PullResult result;
    XmlReader reader(input, {XmlReadMode::document, XmlByteOrderMark::keepAsText, 0});
    std::string sink;
    for (;;) {
        switch (reader.next()) {
        case XmlEvent::startElement:
            if (reader.depth() == 1) {
                result.rootStart = reader.offset();
            }
            for (const XmlRawAttribute& attribute : reader.attributes()) {
                sink = decodeXmlText(attribute.rawValue);
            }
            break;
        case XmlEvent::endElement:
            if (reader.depth() == 1) {
                result.rootEnd = reader.endOffset();
            }
            break;
        case XmlEvent::processingInstruction:
            result.instructions = true;
            break;
        case XmlEvent::text:
            reader.appendText(sink);
            break;
        case XmlEvent::endDocument:
            result.ok = true;
            return result;
        case XmlEvent::error:
            check(reader.error().offset <= input.size());
            return result;
        default:
            break;
        }
        check(reader.offset() <= reader.endOffset() && reader.endOffset() <= input.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const PullResult pulled = pull(input);
    check(fastXmlChecks(input) == pulled.ok);

    std::unique_ptr<XmlDocument> eager;
    try {
        eager = parseXmlDocument(input);
    } catch (const XmlParseException&) {
    }
    check((eager != nullptr) == pulled.ok);
    try {
        parseXmlBytes(input, XmlMalformedUtf8::replace);
    } catch (const XmlParseException&) {
    }
    if (!eager) {
        bool lazyFailed = false;
        try {
            parseXmlDocumentLazy(std::string(input), {"p"});
        } catch (const XmlParseException&) {
            lazyFailed = true;
        }
        check(lazyFailed);
        return 0;
    }

    const std::string written = xmlToString(*eager);
    check(xmlToString(*parseXmlDocument(written)) == written);

    XmlElement& root = *eager->rootElement();
    if (!pulled.instructions) {
        check(xmlElementMatchesSource(root, input, pulled.rootStart, pulled.rootEnd));
        // Only a root with an end tag has content to leave out; that end tag is found as the last
        // "</name" in the text, so also skip texts with one in a comment after the root.
        const bool emptyRoot = input.substr(0, pulled.rootEnd).ends_with("/>");
        if (!emptyRoot && input.find("</", pulled.rootEnd) == std::string_view::npos) {
            const auto range = xmlDocumentMatchesSourceExcept(*eager, input, root);
            check(range.has_value() && range->first <= range->second && range->second <= pulled.rootEnd);
        }
    }

    const std::vector<std::string> watched = {"p", "t", "sectPr"};
    const XmlLazyInside inside = {{"tc", "p"}, {"r", "t"}};
    for (const char* name : {"p", "t", "r", "x:t", "sectPr"}) {
        const auto lazy = parseXmlDocumentLazy(std::string(input), watched, inside);
        check(allLocal(*lazy, name).toVector().size() == allLocal(*eager, name).toVector().size());
        check(allNamed(*lazy, name).toVector().size() == allNamed(*eager, name).toVector().size());
    }
    const auto lazy = parseXmlDocumentLazy(std::string(input), watched, inside);
    check(xmlToString(*lazy) == written);
    return 0;
}
