#include "xml/xml_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_parse.h"

namespace quorvel::xml {
namespace {

TEST(XmlWriterTest, EscapesTextOnlyWhereNeeded) {
    struct Case {
        const char* label;
        std::string text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"clean", "a > b \"q\" 'a' \t\n\r", "a > b \"q\" 'a' \t\n\r"},
        {"CDATA close", "x]]>y", "x]]&gt;y"},
        {"one bracket", "x]>y]] >", "x]>y]] >"},
        {"less-than and ampersand", "1 < 2 & 3", "1 &lt; 2 &amp; 3"},
        {"C0 controls", std::string("a\x01\x08\x0B\x0C\x1F\x7F", 7), "a&#x1;&#x8;&#xB;&#xC;&#x1F;&#x7F;"},
        {"C1 controls", "\xC2\x80\xC2\x84\xC2\x9F", "&#x80;&#x84;&#x9F;"},
        {"next line and latin-1 pass", "\xC2\x85\xC2\xA0\xC3\xA9", "\xC2\x85\xC2\xA0\xC3\xA9"},
        {"escape keeps the clean parts", "\xC2\x85<\xC2\xA0", "\xC2\x85&lt;\xC2\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(xmlToString(XmlText(c.text)), c.written);
    }
}

TEST(XmlWriterTest, EscapesAttributeValuesForTheirQuote) {
    struct Case {
        const char* label;
        std::string value;
        XmlQuote quote;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"double quotes inside double", "say \"hi\"", XmlQuote::doubleQuote, "v=\"say &quot;hi&quot;\""},
        {"double quotes inside single", "say \"hi\"", XmlQuote::singleQuote, "v='say \"hi\"'"},
        {"single quote inside single", "it's", XmlQuote::singleQuote, "v='it&apos;s'"},
        {"single quote inside double", "it's", XmlQuote::doubleQuote, "v=\"it's\""},
        {"line break", "a\nb", XmlQuote::doubleQuote, "v=\"a&#xA;b\""},
        {"tab and return", "\ta\r", XmlQuote::singleQuote, "v='&#x9;a&#xD;'"},
        {"markup", "<b> & c", XmlQuote::doubleQuote, "v=\"&lt;b> &amp; c\""},
        {"controls", "\x02\xC2\x90", XmlQuote::doubleQuote, "v=\"&#x2;&#x90;\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(xmlToString(XmlAttribute("v", c.value, c.quote)), c.written);
    }
}

TEST(XmlWriterTest, WritesEachNodeKind) {
    XmlDocument document;
    document.appendChild(std::make_unique<XmlDeclaration>(std::vector<XmlAttribute>{{"version", "1.0"}}));
    XmlElement& root = document.appendElement("r");
    root.setAttribute("a", "1");
    root.appendElement("empty");
    root.appendElement("open").setSelfClosing(false);
    root.appendChild(std::make_unique<XmlProcessingInstruction>("target", ""));
    root.appendChild(std::make_unique<XmlProcessingInstruction>("pi", "data ?"));
    root.appendChild(std::make_unique<XmlComment>("a < b"));
    root.appendChild(std::make_unique<XmlCData>("<&>"));
    root.appendText("t");
    EXPECT_EQ(xmlToString(document),
              "<?xml version=\"1.0\"?><r a=\"1\"><empty/><open></open><?target?><?pi data ?" "?><!--a < b-->"
              "<![CDATA[<&>]]>t</r>");
    EXPECT_EQ(toXmlFast(root), xmlToString(root));
}

// Whatever the writer makes, the reader reads back to the same tree.
TEST(XmlWriterTest, WrittenTextReadsBackToTheSameTree) {
    XmlDocument document;
    XmlElement& root = document.appendElement("r");
    std::string everything;
    for (int c = 1; c < 0x80; ++c) {
        everything.push_back(static_cast<char>(c));
    }
    everything += "\xC2\x80\xC2\x85\xC2\x9F]]>\xE2\x82\xAC";
    root.setAttribute("d", everything, XmlQuote::doubleQuote);
    root.setAttribute("s", everything, XmlQuote::singleQuote);
    root.appendText(everything);
    const std::string written = xmlToString(document);
    const auto again = parseXmlDocument(written);
    const XmlElement& read = *again->rootElement();
    EXPECT_EQ(read.attributes(), root.attributes());
    ASSERT_EQ(read.children().size(), 1U);
    EXPECT_EQ(static_cast<const XmlText&>(*read.children()[0]).text(), everything);
    EXPECT_EQ(xmlToString(*again), written);
}

TEST(XmlWriterTest, ParsedDocumentsWriteBackByteForByte) {
    const std::vector<std::string> inputs = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document xmlns:w=\"urn:w\">"
        "<w:body><w:p w:rsidR=\"00A1\"><w:r><w:t xml:space=\"preserve\"> Hello </w:t></w:r></w:p>"
        "<w:sectPr/></w:body></w:document>",
        "<a x='1' y=\"2\"><!-- c --><![CDATA[ <x> ]]><?p d?></a>",
        "<a>caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC</a>",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        EXPECT_EQ(xmlToString(*parseXmlDocument(input)), input);
    }
}

}  // namespace
}  // namespace quorvel::xml
