#include "xml/xml_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xml/xml_limits.h"

namespace quorvel::xml {
namespace {

// One line per event: kind, name, text and depth, for comparing whole event streams.
std::vector<std::string> events(std::string_view input, XmlReaderOptions options = {}) {
    XmlReader reader(input, options);
    std::vector<std::string> lines;
    for (;;) {
        const XmlEvent event = reader.next();
        std::string line;
        switch (event) {
        case XmlEvent::startElement:
            line = "start " + std::string(reader.name());
            for (const XmlRawAttribute& attribute : reader.attributes()) {
                line += " " + std::string(attribute.name) + (attribute.quote == XmlQuote::singleQuote ? "='" : "=\"") +
                        std::string(attribute.rawValue);
            }
            line += reader.isEmptyElement() ? " (empty)" : "";
            break;
        case XmlEvent::endElement:
            line = "end " + std::string(reader.name());
            break;
        case XmlEvent::text:
            line = "text " + reader.text();
            break;
        case XmlEvent::cdata:
            line = "cdata " + reader.text();
            break;
        case XmlEvent::comment:
            line = "comment " + reader.text();
            break;
        case XmlEvent::processingInstruction:
            line = "pi " + std::string(reader.name()) + "|" + reader.text();
            break;
        case XmlEvent::declaration:
            line = "declaration " + std::to_string(reader.attributes().size());
            break;
        case XmlEvent::endDocument:
            lines.push_back("end-document");
            return lines;
        case XmlEvent::error:
            lines.push_back("error " + std::string(reader.error().message()) + " @" +
                            std::to_string(reader.error().offset));
            return lines;
        case XmlEvent::none:
            break;
        }
        lines.push_back(line + " d" + std::to_string(reader.depth()));
    }
}

TEST(XmlReaderTest, ReportsEveryNodeKindInOrder) {
    const std::string input =
        "<?xml version=\"1.0\" encoding='UTF-8'?>\n<!--c--><?pi  some data ?>"
        "<w:doc xmlns:w='urn:w' a=\"1 &amp; 2\"><w:p>x &lt; y<![CDATA[<raw>&amp;]]></w:p><w:br/><?t?></w:doc >\n";
    const std::vector<std::string> expected = {
        "declaration 2 d0",
        "text \n d0",
        "comment c d0",
        "pi pi|some data  d0",
        "start w:doc xmlns:w='urn:w a=\"1 &amp; 2 d1",
        "start w:p d2",
        "text x < y d2",
        "cdata <raw>&amp; d2",
        "end w:p d2",
        "start w:br (empty) d2",
        "end w:br d2",
        "pi t| d1",
        "end w:doc d1",
        "text \n d0",
        "end-document",
    };
    EXPECT_EQ(events(input), expected);
}

TEST(XmlReaderTest, OffsetsFrameEachEventsMarkup) {
    const std::string input = "<a x='1'><b/>hi</a >";
    XmlReader reader(input);
    struct Step {
        XmlEvent event;
        std::size_t offset;
        std::size_t endOffset;
    };
    const std::vector<Step> steps = {
        {XmlEvent::startElement, 0, 9}, {XmlEvent::startElement, 9, 13}, {XmlEvent::endElement, 13, 13},
        {XmlEvent::text, 13, 15},       {XmlEvent::endElement, 15, 20},  {XmlEvent::endDocument, 20, 20},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.next(), steps[i].event);
        EXPECT_EQ(reader.offset(), steps[i].offset);
        EXPECT_EQ(reader.endOffset(), steps[i].endOffset);
    }
    EXPECT_EQ(reader.next(), XmlEvent::endDocument);
}

TEST(XmlReaderTest, NamesSplitIntoPrefixAndLocalPart) {
    struct Case {
        const char* input;
        const char* prefix;
        const char* local;
    };
    const std::vector<Case> cases = {
        {"<w:p/>", "w", "p"},
        {"<p/>", "", "p"},
        {"<:p/>", "", ":p"},  // a colon first makes no prefix
        {"<a:b:c/>", "a", "b:c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        XmlReader reader(c.input);
        ASSERT_EQ(reader.next(), XmlEvent::startElement);
        EXPECT_EQ(reader.prefix(), c.prefix);
        EXPECT_EQ(reader.localName(), c.local);
    }
}

TEST(XmlReaderTest, ErrorsCarryTheirByteOffset) {
    struct Case {
        const char* label;
        std::string input;
        XmlErrorCode code;
        std::size_t offset;
    };
    const std::vector<Case> cases = {
        {"no space between attributes", "<a x=\"1\"y=\"2\"/>", XmlErrorCode::expectedWhitespace, 8},
        {"no-break space after a value", "<a x=\"1\"\xC2\xA0/>", XmlErrorCode::expectedWhitespace, 8},
        {"vertical tab after a value", "<a x=\"1\"\v/>", XmlErrorCode::expectedWhitespace, 8},
        {"unquoted value", "<a x=1/>", XmlErrorCode::expectedQuote, 5},
        {"attribute without value", "<a x />", XmlErrorCode::expectedEquals, 5},
        {"unterminated value", "<a x='1/>", XmlErrorCode::unterminatedAttributeValue, 5},
        {"digit starts a name", "<1a/>", XmlErrorCode::expectedName, 1},
        {"question mark ends a start tag", "<a?>", XmlErrorCode::expectedTagEnd, 2},
        {"slash without >", "<a/ >", XmlErrorCode::expectedTagEnd, 2},
        {"mismatched end tag", "<a></b>", XmlErrorCode::mismatchedEndTag, 3},
        {"end tag with trailing junk", "<a></a x>", XmlErrorCode::expectedTagEnd, 7},
        {"stray end tag", "<a/></a>", XmlErrorCode::strayEndTag, 4},
        {"unclosed element", "<a><b>text</b>", XmlErrorCode::unclosedElement, 0},
        {"unclosed inner element", "<a><b>", XmlErrorCode::unclosedElement, 3},
        {"second root", "<a/><b/>", XmlErrorCode::secondRootElement, 4},
        {"no root", "<!-- only -->", XmlErrorCode::missingRootElement, 13},
        {"empty input", "", XmlErrorCode::missingRootElement, 0},
        {"declaration after root", "<a/><?xml version='1.0'?>", XmlErrorCode::misplacedDeclaration, 4},
        {"second declaration", "<?xml version='1.0'?><?xml version='1.0'?><a/>", XmlErrorCode::misplacedDeclaration,
         21},
        {"declaration not closed by ?>", "<?xml version='1.0'><a/>", XmlErrorCode::expectedDeclarationEnd, 19},
        {"unterminated comment", "<a><!-- x -></a>", XmlErrorCode::unterminatedComment, 3},
        {"comment closing inside its opening", "<a><!--></a>", XmlErrorCode::unterminatedComment, 3},
        {"unterminated CDATA", "<a><![CDATA[x]]</a>", XmlErrorCode::unterminatedCData, 3},
        {"unterminated instruction", "<a><?pi data</a>", XmlErrorCode::unterminatedProcessingInstruction, 3},
        {"instruction target followed by junk", "<a><?pi/x?></a>", XmlErrorCode::expectedWhitespace, 7},
        {"document type", "<!DOCTYPE a><a/>", XmlErrorCode::documentTypeRefused, 0},
        {"other markup declaration", "<a><!ELEMENT a ANY></a>", XmlErrorCode::unsupportedMarkup, 3},
        {"lone < at the end", "<a></a><", XmlErrorCode::unexpectedEnd, 7},
        {"cut inside a tag", "<a x='1'", XmlErrorCode::unexpectedEnd, 8},
        {"cut inside a comment opening", "<a/><!-", XmlErrorCode::unexpectedEnd, 7},
        {"malformed UTF-8", "<a>caf\xC3</a>", XmlErrorCode::malformedUtf8, 6},
        {"overlong UTF-8", "<a>\xC0\xAF</a>", XmlErrorCode::malformedUtf8, 3},
        {"UTF-8 surrogate", "<a>\xED\xA0\x80</a>", XmlErrorCode::malformedUtf8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XmlReader reader(c.input);
        XmlEvent event = XmlEvent::none;
        while (event != XmlEvent::error && event != XmlEvent::endDocument) {
            event = reader.next();
        }
        ASSERT_EQ(event, XmlEvent::error);
        EXPECT_EQ(toString(reader.error()), toString(XmlError{c.code, c.offset}));
        EXPECT_EQ(reader.next(), XmlEvent::error);  // stays failed
    }
}

// A document type declaration is refused before anything in it is looked at, so neither
// external entities nor entity expansion can happen.
TEST(XmlReaderTest, RefusesDocumentTypesAndLeavesUnknownEntitiesAlone) {
    EXPECT_EQ(events("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>").back(),
              "error Document type declarations are not allowed @0");
    EXPECT_EQ(events("<a>&x;&lol9;</a>")[1], "text &x;&lol9; d1");
}

TEST(XmlReaderTest, BoundsDepthAndAttributeCount) {
    auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) {
            text += "<e>";
        }
        for (std::size_t i = 0; i < depth; ++i) {
            text += "</e>";
        }
        return text;
    };
    EXPECT_EQ(events(nested(kMaxXmlDepth)).back(), "end-document");
    EXPECT_EQ(events(nested(kMaxXmlDepth + 1)).back(),
              "error Elements nested too deeply @" + std::to_string(3 * kMaxXmlDepth));

    auto attributes = [](std::size_t count) {
        std::string text = "<a";
        for (std::size_t i = 0; i < count; ++i) {
            text += " n" + std::to_string(i) + "=''";
        }
        return text + "/>";
    };
    EXPECT_EQ(events(attributes(kMaxXmlAttributes)).back(), "end-document");
    const std::string tooMany = attributes(kMaxXmlAttributes + 1);
    EXPECT_EQ(events(tooMany).back(), "error Too many attributes @" + std::to_string(tooMany.rfind(" n") + 1));
}

TEST(XmlReaderTest, ContentModeReadsTheInsideOfAnElement) {
    const std::string input = "<r><a/>text<b>x</b><!--c--></r>";
    const XmlReaderOptions content{XmlReadMode::content, XmlByteOrderMark::skip, 3};
    EXPECT_EQ(events(std::string_view(input).substr(0, 27), content),
              (std::vector<std::string>{"start a (empty) d1", "end a d1", "text text d0", "start b d1", "text x d1",
                                        "end b d1", "comment c d0", "end-document"}));
    EXPECT_EQ(events("", {XmlReadMode::content, XmlByteOrderMark::skip, 0}).back(), "end-document");
    EXPECT_EQ(events("<?xml version='1.0'?><a/>", {XmlReadMode::content, XmlByteOrderMark::skip, 0}).back(),
              "error Misplaced XML declaration @0");
    EXPECT_EQ(events("x</r>", {XmlReadMode::content, XmlByteOrderMark::skip, 0}).back(),
              "error End tag without an open element @1");
}

TEST(XmlReaderTest, ByteOrderMarkIsSkippedOrKeptAsText) {
    const std::string input = "\xEF\xBB\xBF<a/>";
    EXPECT_EQ(events(input).front(), "start a (empty) d1");
    EXPECT_EQ(events(input, {XmlReadMode::document, XmlByteOrderMark::keepAsText, 0}).front(),
              "text \xEF\xBB\xBF d0");
}

TEST(XmlReaderTest, ReadsNamesBeyondAscii) {
    EXPECT_EQ(events("<caf\xC3\xA9 \xCE\xB1:x='1'>\xE2\x82\xAC</caf\xC3\xA9>"),
              (std::vector<std::string>{"start caf\xC3\xA9 \xCE\xB1:x='1 d1", "text \xE2\x82\xAC d1",
                                        "end caf\xC3\xA9 d1", "end-document"}));
    // U+00D7 (multiplication sign) cannot start or continue a name.
    EXPECT_EQ(events("<\xC3\x97/>").back(), "error Expected a name @1");
    EXPECT_EQ(events("<a\xC3\x97/>").back(), "error Expected white space @2");
}

TEST(XmlReaderTest, TextIsDecodedOnlyWhenAsked) {
    XmlReader reader("<a v='&lt;&#x41;'>1 &amp; 2</a>");
    ASSERT_EQ(reader.next(), XmlEvent::startElement);
    EXPECT_EQ(reader.attributes()[0].rawValue, "&lt;&#x41;");
    ASSERT_EQ(reader.next(), XmlEvent::text);
    EXPECT_EQ(reader.rawText(), "1 &amp; 2");
    EXPECT_EQ(reader.text(), "1 & 2");
}

}  // namespace
}  // namespace quorvel::xml
