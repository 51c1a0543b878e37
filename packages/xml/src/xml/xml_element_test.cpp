#include "xml/xml_element.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "xml/xml_document.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_writer.h"

namespace quorvel::xml {
namespace {

TEST(XmlNameTest, SplitsAtTheFirstColonAfterTheFirstCharacter) {
    struct Case {
        const char* qualified;
        const char* prefix;
        const char* local;
    };
    const std::vector<Case> cases = {
        {"w:p", "w", "p"}, {"p", "", "p"}, {":p", "", ":p"}, {"a:b:c", "a", "b:c"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualified);
        const XmlName name(c.qualified);
        EXPECT_EQ(name.qualified(), c.qualified);
        EXPECT_EQ(name.prefix(), c.prefix);
        EXPECT_EQ(name.local(), c.local);
    }
    const XmlName whole = XmlName::unprefixed("w:body");
    EXPECT_FALSE(whole.hasPrefix());
    EXPECT_EQ(whole.local(), "w:body");
    EXPECT_EQ(whole, XmlName("w:body"));
}

TEST(XmlElementTest, ChildrenKnowTheirParent) {
    XmlDocument document;
    XmlElement& root = document.appendElement("r");
    XmlText& text = root.appendText("b");
    XmlElement& first = static_cast<XmlElement&>(root.insertChild(0, std::make_unique<XmlElement>("a")));
    EXPECT_EQ(root.parent(), &document);
    EXPECT_EQ(first.parentElement(), &root);
    EXPECT_EQ(text.parent(), &root);
    EXPECT_EQ(document.rootElement(), &root);
    EXPECT_EQ(xmlToString(document), "<r><a/>b</r>");

    std::unique_ptr<XmlNode> removed = root.removeChild(0);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(removed.get(), &first);
    EXPECT_EQ(root.firstChildElement("a"), nullptr);
    root.clearChildren();
    EXPECT_FALSE(root.hasChildren());

    EXPECT_THROW(root.removeChild(0), std::out_of_range);
    EXPECT_THROW(root.insertChild(1, std::make_unique<XmlText>("x")), std::out_of_range);
    EXPECT_THROW(root.appendChild(nullptr), std::invalid_argument);
    EXPECT_THROW(root.appendChild(std::make_unique<XmlDocument>()), std::invalid_argument);
}

TEST(XmlElementTest, AttributesAreSetReplacedAndRemovedInPlace) {
    XmlElement element("e");
    element.setAttribute("a", "1", XmlQuote::singleQuote);
    element.setAttribute("b", "2");
    element.setAttribute("a", "3");
    EXPECT_EQ(xmlToString(element), "<e a='3' b=\"2\"/>");
    EXPECT_EQ(element.attributeValue("b"), "2");
    EXPECT_EQ(element.attributeValue("c"), std::nullopt);
    EXPECT_TRUE(element.removeAttribute("a"));
    EXPECT_FALSE(element.removeAttribute("a"));
    EXPECT_EQ(xmlToString(element), "<e b=\"2\"/>");
}

TEST(XmlElementTest, ClonesAreDeepAndDetached) {
    XmlDocument document;
    XmlElement& root = document.appendElement("r");
    root.setAttribute("k", "v");
    root.appendElement("c").appendText("t");
    root.setSelfClosing(false);
    auto copy = root.cloneElement();
    EXPECT_EQ(copy->parent(), nullptr);
    copy->childElements()[0]->appendText("u");
    EXPECT_EQ(xmlToString(root), "<r k=\"v\"><c>t</c></r>");
    EXPECT_EQ(xmlToString(*copy), "<r k=\"v\"><c>tu</c></r>");
    EXPECT_EQ(copy->childElements()[0]->parentElement(), copy.get());
    auto documentCopy = document.cloneDocument();
    EXPECT_EQ(xmlToString(*documentCopy), xmlToString(document));
    EXPECT_EQ(documentCopy->rootElement()->parent(), documentCopy.get());
}

}  // namespace
}  // namespace quorvel::xml
