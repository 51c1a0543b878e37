#include "xml/xml_parse.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xml/xml_element.h"
#include "xml/xml_error.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_writer.h"

namespace quorvel::xml {
namespace {

const XmlElement& only(const XmlDocument& document) {
    const XmlElement* root = document.rootElement();
    EXPECT_NE(root, nullptr);
    return *root;
}

TEST(XmlParseTest, DeclarationNewlineAndRootAreThreeNodes) {
    const auto document = parseXmlDocument("<?xml version=\"1.0\"?>\n<a/>");
    const auto& nodes = document->children();
    ASSERT_EQ(nodes.size(), 3U);
    ASSERT_EQ(nodes[0]->type(), XmlNodeType::declaration);
    EXPECT_EQ(static_cast<const XmlDeclaration&>(*nodes[0]).attributes(),
              (std::vector<XmlAttribute>{{"version", "1.0"}}));
    ASSERT_EQ(nodes[1]->type(), XmlNodeType::text);
    EXPECT_EQ(static_cast<const XmlText&>(*nodes[1]).text(), "\n");
    EXPECT_EQ(nodes[2]->type(), XmlNodeType::element);
    EXPECT_EQ(nodes[2]->parent(), document.get());
}

TEST(XmlParseTest, AttributesKeepOrderAndQuoteKind) {
    const auto document = parseXmlDocument("<a x='1' y=\"2\" z = 'it&apos;s'/>");
    EXPECT_EQ(only(*document).attributes(),
              (std::vector<XmlAttribute>{{"x", "1", XmlQuote::singleQuote},
                                         {"y", "2", XmlQuote::doubleQuote},
                                         {"z", "it's", XmlQuote::singleQuote}}));
}

TEST(XmlParseTest, TextDecodesKnownReferencesAndKeepsTheRest) {
    const auto document = parseXmlDocument("<a>&lt;b&gt; &unknown; &#65;&#x42;</a>");
    const auto& children = only(*document).children();
    ASSERT_EQ(children.size(), 1U);
    EXPECT_EQ(static_cast<const XmlText&>(*children[0]).text(), "<b> &unknown; AB");
}

TEST(XmlParseTest, SelfClosingFlagFollowsTheWrittenForm) {
    struct Case {
        const char* input;
        bool selfClosing;
        std::size_t children;
    };
    const std::vector<Case> cases = {
        {"<a/>", true, 0},
        {"<a></a>", false, 0},
        {"<a> </a>", true, 1},  // one blank is one text child
        {"<a>x</a>", true, 1},
        {"<a></a >", false, 0},
        {"<a></a\t>", false, 0},
        {"<a></a\r\n>", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto document = parseXmlDocument(c.input);
        EXPECT_EQ(only(*document).isSelfClosing(), c.selfClosing);
        EXPECT_EQ(only(*document).children().size(), c.children);
    }
}

TEST(XmlParseTest, RemovingChildrenOfAnElementWithContentWritesItEmpty) {
    const auto document = parseXmlDocument("<r><a>x</a><b></b></r>");
    XmlElement& a = *only(*document).childElements()[0];
    a.removeChild(0);
    EXPECT_EQ(xmlToString(*document), "<r><a/><b></b></r>");
}

TEST(XmlParseTest, KeepsEverythingAroundTheRoot) {
    const std::string input = "\xEF\xBB\xBF<!--c-->\n<?xml-stylesheet href='s'?><a/>tail text <?end?>";
    const auto document = parseXmlDocument(input);
    EXPECT_EQ(document->children().size(), 7U);
    EXPECT_EQ(static_cast<const XmlText&>(*document->children()[0]).text(), "\xEF\xBB\xBF");
    EXPECT_EQ(xmlToString(*document), input);

    const auto fromBytes = parseXmlBytes(input);
    EXPECT_EQ(fromBytes->children().size(), 6U);  // the byte order mark is skipped
    EXPECT_EQ(xmlToString(*fromBytes), input.substr(3));

    // Only at the very start: later it is a character of the text.
    const auto later = parseXmlBytes("<a>\xEF\xBB\xBFx</a>");
    EXPECT_EQ(static_cast<const XmlText&>(*later->rootElement()->children()[0]).text(), "\xEF\xBB\xBFx");
}

TEST(XmlParseTest, MalformedInputThrowsWithTheOffset) {
    struct Case {
        const char* label;
        const char* input;
        XmlErrorCode code;
        std::size_t offset;
    };
    const std::vector<Case> cases = {
        {"document type", "<!DOCTYPE html><html/>", XmlErrorCode::documentTypeRefused, 0},
        {"mismatched end", "<a></b>", XmlErrorCode::mismatchedEndTag, 3},
        {"second root", "<a/><a/>", XmlErrorCode::secondRootElement, 4},
        {"unclosed", "<r><x></r>", XmlErrorCode::mismatchedEndTag, 6},
        {"wrong end tag below the root", "<r><x></y></r>", XmlErrorCode::mismatchedEndTag, 6},
        {"no root", "text only", XmlErrorCode::missingRootElement, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            parseXmlDocument(c.input);
            ADD_FAILURE() << "parsed";
        } catch (const XmlParseException& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.offset(), c.offset);
            EXPECT_EQ(std::string(error.what()),
                      std::string(xmlErrorMessage(c.code)) + " at byte " + std::to_string(c.offset));
        }
        EXPECT_FALSE(fastXmlChecks(c.input));
    }
    EXPECT_TRUE(fastXmlChecks("<r><x><y/></x></r>"));
}

TEST(XmlParseTest, MalformedUtf8IsRejectedOrReplaced) {
    const std::string input = "<a t='\xFF'>x\xC3</a>";
    EXPECT_THROW(parseXmlBytes(input), XmlParseException);
    const auto document = parseXmlBytes(input, XmlMalformedUtf8::replace);
    EXPECT_EQ(xmlToString(*document), "<a t='\xEF\xBF\xBD'>x\xEF\xBF\xBD</a>");
}

TEST(XmlParseTest, RepeatedNamesShareOneString) {
    const auto document = parseXmlDocument("<r><w:p w:x='1'/><w:p w:x='2'/></r>");
    const auto elements = only(*document).childElements();
    ASSERT_EQ(elements.size(), 2U);
    EXPECT_TRUE(elements[0]->name().sharesStringWith(elements[1]->name()));
    EXPECT_TRUE(elements[0]->attributes()[0].name.sharesStringWith(elements[1]->attributes()[0].name));
    EXPECT_EQ(elements[0]->prefix(), "w");
    EXPECT_EQ(elements[0]->localName(), "p");
}

// The name table holds 128 names; later distinct names are correct but not shared.
TEST(XmlParseTest, NamesPastTheTableCapacityStillRead) {
    std::string input = "<r>";
    for (int i = 0; i < 200; ++i) {
        input += "<e" + std::to_string(i) + " a" + std::to_string(i) + "='v'/>";
    }
    input += "<e199/><e1/></r>";
    const auto document = parseXmlDocument(input);
    const auto elements = only(*document).childElements();
    ASSERT_EQ(elements.size(), 202U);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(elements[static_cast<std::size_t>(i)]->qualifiedName(), "e" + std::to_string(i));
    }
    EXPECT_TRUE(elements[201]->name().sharesStringWith(elements[1]->name()));
    EXPECT_FALSE(elements[200]->name().sharesStringWith(elements[199]->name()));
    EXPECT_EQ(xmlToString(*document), input);
}

}  // namespace
}  // namespace quorvel::xml
