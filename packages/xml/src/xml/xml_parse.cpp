#include "xml/xml_parse.h"

#include <string>

#include "xml/detail/name_table.h"
#include "xml/detail/tree_builder.h"
#include "xml/detail/utf8.h"
#include "xml/xml_error.h"
#include "xml/xml_reader.h"

namespace quorvel::xml {

namespace {

std::unique_ptr<XmlDocument> build(std::string_view text, XmlByteOrderMark byteOrderMark) {
    XmlReader reader(text, {XmlReadMode::document, byteOrderMark, 0});
    detail::NameTable names;
    auto document = std::make_unique<XmlDocument>();
    if (const XmlError error = detail::TreeBuilder(names).build(reader, *document)) {
        throw XmlParseException(error);
    }
    return document;
}

}  // namespace

std::unique_ptr<XmlDocument> parseXmlDocument(std::string_view text) {
    return build(text, XmlByteOrderMark::keepAsText);
}

std::unique_ptr<XmlDocument> parseXmlBytes(std::string_view bytes, XmlMalformedUtf8 malformed) {
    if (malformed == XmlMalformedUtf8::replace && detail::findInvalidUtf8(bytes) != detail::kNoOffset) {
        const std::string repaired = detail::repairUtf8(bytes);
        return build(repaired, XmlByteOrderMark::skip);
    }
    return build(bytes, XmlByteOrderMark::skip);
}

bool fastXmlChecks(std::string_view text) {
    XmlReader reader(text, {XmlReadMode::document, XmlByteOrderMark::keepAsText, 0});
    for (;;) {
        switch (reader.next()) {
        case XmlEvent::endDocument:
            return true;
        case XmlEvent::error:
            return false;
        default:
            break;
        }
    }
}

}  // namespace quorvel::xml
