#include "xml/xml_lazy.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xml/detail/lazy_source.h"
#include "xml/xml_copies.h"
#include "xml/xml_error.h"
#include "xml/xml_fast_find.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_parse.h"
#include "xml/xml_source_match.h"
#include "xml/xml_writer.h"

namespace quorvel::xml {
namespace {

// A DOCX-like body: paragraphs, a table whose cell holds a paragraph, a paragraph that
// redeclares its prefix, section properties.
const std::string kBody =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"urn:w\" xmlns:r=\"urn:r\"><w:body>"
    "<w:p w:rsidR=\"00A1\"><w:r><w:t xml:space='preserve'>Hello &amp; bye</w:t></w:r>"
    "<w:commentRangeStart w:id=\"0\"/></w:p>"
    "<w:p/>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p \n xmlns:w=\"urn:other\"><w:r/></w:p>"
    "<w:p></w:p>"
    "<w:sectPr/>"
    "</w:body></w:document>";

const std::vector<std::string> kWatched = {"sectPr", "commentRangeStart", "drawing", "t"};

class XmlLazyTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = parseXmlDocumentLazy(kBody, kWatched, {{"tc", "p"}});
        root = document->rootElement();
        body = root->childElements()[0];
        // Reading the body's children list is fine: the body itself is not lazy.
        parts = body->childElements();
        ASSERT_EQ(parts.size(), 6U);
    }

    XmlElement& paragraph() const { return *parts[0]; }
    XmlElement& emptyParagraph() const { return *parts[1]; }
    XmlElement& table() const { return *parts[2]; }
    XmlElement& redeclaring() const { return *parts[3]; }
    XmlElement& openEmptyParagraph() const { return *parts[4]; }

    std::unique_ptr<XmlDocument> document;
    XmlElement* root = nullptr;
    XmlElement* body = nullptr;
    std::vector<XmlElement*> parts;
};

TEST_F(XmlLazyTest, GrandchildrenOfTheRootAreLazyAndUnread) {
    EXPECT_FALSE(root->isLazy());
    EXPECT_FALSE(body->isLazy());
    for (XmlElement* part : parts) {
        SCOPED_TRACE(part->qualifiedName());
        EXPECT_TRUE(part->isLazy());
        EXPECT_TRUE(xmlAttributesUnread(*part));
        EXPECT_TRUE(xmlChildrenUnread(*part));
    }
    EXPECT_TRUE(emptyParagraph().isSelfClosing());
    EXPECT_FALSE(openEmptyParagraph().isSelfClosing());
    EXPECT_TRUE(paragraph().isSelfClosing());
}

TEST_F(XmlLazyTest, ReadsAttributesAndChildrenOnFirstAccess) {
    EXPECT_EQ(paragraph().attributes(), (std::vector<XmlAttribute>{{"w:rsidR", "00A1"}}));
    EXPECT_FALSE(xmlAttributesUnread(paragraph()));
    EXPECT_TRUE(xmlChildrenUnread(paragraph()));
    const auto children = paragraph().childElements();
    EXPECT_FALSE(xmlChildrenUnread(paragraph()));
    ASSERT_EQ(children.size(), 2U);
    EXPECT_FALSE(children[0]->isLazy());
    const XmlElement& t = *children[0]->childElements()[0];
    EXPECT_EQ(t.attributes(), (std::vector<XmlAttribute>{{"xml:space", "preserve", XmlQuote::singleQuote}}));
    EXPECT_EQ(static_cast<const XmlText&>(*t.children()[0]).text(), "Hello & bye");
    EXPECT_TRUE(redeclaring().attributes().size() == 1);
}

TEST_F(XmlLazyTest, WritingReadsEverythingAndMatchesAnEagerParse) {
    auto settled = std::make_shared<int>(0);
    ASSERT_TRUE(xmlOnFirstChange<int>(table(), settled, [](int& count) { ++count; }));
    EXPECT_EQ(xmlToString(*document), xmlToString(*parseXmlDocument(kBody)));
    for (XmlElement* part : parts) {
        EXPECT_FALSE(xmlChildrenUnread(*part));
    }
    EXPECT_EQ(*settled, 1);
}

TEST_F(XmlLazyTest, InsideMapKeepsCellParagraphsLazyWhenATableIsRead) {
    XmlElement& cell = *table().childElements()[0]->childElements()[0];
    EXPECT_EQ(cell.qualifiedName(), "w:tc");
    EXPECT_FALSE(cell.isLazy());
    XmlElement& cellParagraph = *cell.childElements()[0];
    EXPECT_TRUE(cellParagraph.isLazy());
    EXPECT_TRUE(xmlChildrenUnread(cellParagraph));
    EXPECT_TRUE(xmlMayHold(cellParagraph, "t"));
    EXPECT_FALSE(xmlMayHold(cellParagraph, "sectPr"));
}

TEST_F(XmlLazyTest, MayHoldIsExactForWatchedNames) {
    EXPECT_TRUE(xmlMayHold(paragraph(), "commentRangeStart"));
    EXPECT_TRUE(xmlMayHold(paragraph(), "t"));
    EXPECT_FALSE(xmlMayHold(paragraph(), "sectPr"));
    EXPECT_FALSE(xmlMayHold(paragraph(), "drawing"));
    EXPECT_TRUE(xmlMayHold(paragraph(), "r"));  // recorded in the filter
    EXPECT_TRUE(xmlMayHold(table(), "tc"));
    // The element's own name is never recorded.
    EXPECT_FALSE(xmlMayHold(table(), "tbl"));
    for (const char* name : {"p", "r", "t", "sectPr", "anything"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(xmlMayHold(emptyParagraph(), name));
        EXPECT_FALSE(xmlMayHold(openEmptyParagraph(), name));
    }
    // Once read, an element answers true for everything.
    emptyParagraph().children();
    EXPECT_TRUE(xmlMayHold(emptyParagraph(), "sectPr"));
    EXPECT_TRUE(xmlMayHold(*root, "whatever"));
}

TEST_F(XmlLazyTest, MayHoldAnyCombinesWatchedBitsAndTheFilter) {
    static const XmlLocalNames kDrawings{"drawing", "sectPr"};
    static const XmlLocalNames kRuns{"drawing", "r"};
    static const XmlLocalNames kComments{"commentRangeStart"};
    EXPECT_FALSE(xmlMayHoldAny(paragraph(), kDrawings));
    EXPECT_TRUE(xmlMayHoldAny(paragraph(), kRuns));
    EXPECT_TRUE(xmlMayHoldAny(paragraph(), kComments));
    EXPECT_FALSE(xmlMayHoldAny(emptyParagraph(), kRuns));
    EXPECT_FALSE(xmlMayHoldAny(table(), kComments));
    EXPECT_TRUE(xmlMayHoldAny(*body, kDrawings));
}

// With every filter bit set by many names, absent watched names still answer false while an
// absent name that is not watched shows the filter's false positive.
TEST(XmlLazyFilterTest, WatchedNamesStayExactWhenTheFilterIsFull) {
    std::string text = "<r><b><p>";
    for (int i = 0; i < 3000; ++i) {
        text += "<n" + std::to_string(i) + "/>";
    }
    text += "</p></b></r>";
    const auto document = parseXmlDocumentLazy(text, {"drawing"});
    const XmlElement& p = *document->rootElement()->childElements()[0]->childElements()[0];
    ASSERT_TRUE(xmlChildrenUnread(p));
    EXPECT_FALSE(xmlMayHold(p, "drawing"));
    EXPECT_TRUE(xmlMayHold(p, "absent"));
}

TEST(XmlLazyFilterTest, OnlyTheFirstThirtyWatchedNamesAreExact) {
    std::vector<std::string> watched;
    std::string text = "<r><b><p>";
    for (int i = 0; i < 32; ++i) {
        watched.push_back("w" + std::to_string(i));
    }
    for (int i = 0; i < 3000; ++i) {
        text += "<n" + std::to_string(i) + "/>";
    }
    text += "</p></b></r>";
    const auto document = parseXmlDocumentLazy(text, watched);
    const XmlElement& p = *document->rootElement()->childElements()[0]->childElements()[0];
    EXPECT_FALSE(xmlMayHold(p, "w29"));
    EXPECT_TRUE(xmlMayHold(p, "w30"));  // from the (full) filter
}

TEST_F(XmlLazyTest, HooksRunOnceBeforeTheFirstRead) {
    auto target = std::make_shared<std::vector<std::string>>();
    EXPECT_TRUE(xmlOnFirstChange<std::vector<std::string>>(
        paragraph(), target, [](std::vector<std::string>& log) { log.push_back("first"); }));
    EXPECT_TRUE(xmlOnFirstChange<std::vector<std::string>>(
        paragraph(), target, [](std::vector<std::string>& log) { log.push_back("second"); }));
    paragraph().attributes();
    EXPECT_EQ(*target, (std::vector<std::string>{"first", "second"}));
    paragraph().children();
    EXPECT_EQ(target->size(), 2U);

    // Refused once anything was read, and for elements that are not lazy or have no parent.
    EXPECT_FALSE(xmlOnFirstChange(paragraph(), target, [](const std::shared_ptr<void>&) {}));
    table().attributes();
    EXPECT_FALSE(xmlOnFirstChange(table(), target, [](const std::shared_ptr<void>&) {}));
    EXPECT_FALSE(xmlOnFirstChange(*body, target, [](const std::shared_ptr<void>&) {}));
    auto detached = body->removeChild(1);
    EXPECT_FALSE(xmlOnFirstChange(*detached->asElement(), target, [](const std::shared_ptr<void>&) {}));
}

TEST_F(XmlLazyTest, HooksRunOnDetachAndSkipCollectedTargets) {
    int calls = 0;
    auto kept = std::make_shared<int>(1);
    auto collected = std::make_shared<int>(2);
    ASSERT_TRUE(xmlOnFirstChange(emptyParagraph(), collected, [&](const std::shared_ptr<void>&) { calls += 10; }));
    ASSERT_TRUE(xmlOnFirstChange(emptyParagraph(), kept, [&](const std::shared_ptr<void>& t) {
        calls += *std::static_pointer_cast<int>(t);
    }));
    collected.reset();
    auto removed = body->removeChild(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(xmlChildrenUnread(*removed->asElement()));
    body->appendChild(std::move(removed));
    EXPECT_EQ(calls, 1);
}

TEST_F(XmlLazyTest, NamespaceOfAnUnreadParagraphComesFromItsParent) {
    const auto bodyNamespace = namespaceUnder(*body, root, std::string_view("urn:w"));
    EXPECT_EQ(bodyNamespace, "urn:w");
    EXPECT_EQ(namespaceUnder(paragraph(), body, "urn:w"), "urn:w");
    EXPECT_TRUE(xmlAttributesUnread(paragraph()));
    EXPECT_EQ(namespaceUnder(redeclaring(), body, "urn:w"), "urn:other");
    EXPECT_FALSE(xmlAttributesUnread(redeclaring()));
    // Not given its own parent: the declarations in scope decide.
    EXPECT_EQ(namespaceUnder(paragraph(), nullptr, std::nullopt), "urn:w");
    EXPECT_EQ(namespaceUnder(*root, nullptr, std::nullopt), "urn:w");
    XmlElement plain("plain");
    EXPECT_EQ(namespaceUnder(plain, nullptr, std::nullopt), std::nullopt);
}

TEST_F(XmlLazyTest, CopyAsReadGivesAnUnreadCopyUntilSomethingChanged) {
    table().children();
    ASSERT_FALSE(xmlChildrenUnread(table()));
    auto copy = xmlCopyAsRead(table());
    EXPECT_TRUE(xmlChildrenUnread(*copy));
    EXPECT_TRUE(xmlAttributesUnread(*copy));
    EXPECT_EQ(xmlToString(*copy), xmlToString(table()));

    paragraph().setAttribute("w:rsidR", "FFFF");
    paragraph().children();
    auto changed = xmlCopyAsRead(paragraph());
    EXPECT_FALSE(xmlChildrenUnread(*changed));
    EXPECT_EQ(changed->attributeValue("w:rsidR"), "FFFF");
}

TEST_F(XmlLazyTest, CopiesOfUnreadElementsStayUnreadAndIndependent) {
    auto copy = table().cloneElement();
    EXPECT_TRUE(xmlSameUnread(*copy, table()));
    EXPECT_EQ(copy->childElements().size(), 1U);
    EXPECT_TRUE(xmlChildrenUnread(table()));
    EXPECT_FALSE(xmlSameUnread(*copy, table()));

    auto second = paragraph().cloneElement();
    EXPECT_TRUE(xmlSameUnread(paragraph(), *second));
    paragraph().attributes();
    EXPECT_FALSE(xmlSameUnread(paragraph(), *second));
    EXPECT_FALSE(xmlSameUnread(paragraph(), emptyParagraph()));
    EXPECT_FALSE(xmlSameUnread(*root, *root));

    // A copy made after the attributes were read carries its own copies of them.
    auto third = paragraph().cloneElement();
    EXPECT_FALSE(xmlAttributesUnread(*third));
    EXPECT_TRUE(xmlChildrenUnread(*third));
    EXPECT_EQ(third->attributes(), paragraph().attributes());
}

TEST_F(XmlLazyTest, UnreadContentIsTheSourceRangeUntilRead) {
    const auto content = xmlUnreadContent(table());
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->content(), "<w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr>");
    EXPECT_EQ(xmlUnreadContent(emptyParagraph())->content(), "");
    EXPECT_FALSE(xmlUnreadContent(*body).has_value());
    table().children();
    EXPECT_FALSE(xmlUnreadContent(table()).has_value());
}

TEST_F(XmlLazyTest, FindingSkipsSubtreesThatCannotHoldTheName) {
    const auto found = allLocal(*document, "sectPr").toVector();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0], parts[5]);
    EXPECT_TRUE(xmlChildrenUnread(paragraph()));
    EXPECT_TRUE(xmlChildrenUnread(table()));

    const auto texts = allNamed(*document, "w:t").toVector();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(static_cast<const XmlText&>(*texts[1]->children()[0]).text(), "cell");
    EXPECT_TRUE(xmlChildrenUnread(redeclaring()));  // holds no "t"
}

TEST_F(XmlLazyTest, DocumentMatchesItsSourceExceptTheBody) {
    const auto range = xmlDocumentMatchesSourceExcept(*document, kBody, *body);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(kBody.substr(range->first, range->second - range->first),
              kBody.substr(kBody.find("<w:p "), kBody.find("</w:body>") - kBody.find("<w:p ")));
    EXPECT_TRUE(xmlChildrenUnread(paragraph()));  // the body's content is not compared

    root->setAttribute("xmlns:x", "urn:x");
    EXPECT_FALSE(xmlDocumentMatchesSourceExcept(*document, kBody, *body).has_value());
}

TEST_F(XmlLazyTest, ElementsMatchTheirSourceRangeUntilChanged) {
    // The document's own source text object: an unread element equals its range there unread.
    const std::shared_ptr<const std::string> source = xmlUnreadContent(table())->text;
    const std::size_t start = source->find("<w:tbl>");
    const std::size_t end = source->find("</w:tbl>") + 8;
    EXPECT_TRUE(xmlElementMatchesSource(table(), *source, start, end));
    EXPECT_TRUE(xmlChildrenUnread(table()));
    // An equal text elsewhere is compared by reading.
    EXPECT_TRUE(xmlElementMatchesSource(table(), kBody, start, end));
    EXPECT_FALSE(xmlChildrenUnread(table()));
    table().childElements()[0]->setSelfClosing(false);
    EXPECT_TRUE(xmlElementMatchesSource(table(), *source, start, end));  // the row has children
    table().childElements()[0]->appendText("x");
    EXPECT_FALSE(xmlElementMatchesSource(table(), *source, start, end));
    EXPECT_FALSE(xmlElementMatchesSource(table(), *source, end, start));
    EXPECT_FALSE(xmlElementMatchesSource(table(), *source, start, source->size() + 1));
}

TEST(XmlSourceMatchTest, ComparesDecodedValuesQuotesAndForms) {
    struct Case {
        const char* label;
        const char* source;
        bool matches;
    };
    const auto document = parseXmlDocument("<a x=\"1 &amp; 2\" y='q'><b/><c></c>t&lt;<!--k--><![CDATA[d]]></a>");
    const XmlElement& element = *document->rootElement();
    const std::vector<Case> cases = {
        {"itself", "<a x=\"1 &amp; 2\" y='q'><b/><c></c>t&lt;<!--k--><![CDATA[d]]></a>", true},
        {"other spelling of the same values",
         "<a  x = \"1 &#38; 2\"\ty='q' ><b /><c></c >t&#60;<!--k--><![CDATA[d]]></a>", true},
        {"other quote", "<a x='1 &amp; 2' y='q'><b/><c></c>t&lt;<!--k--><![CDATA[d]]></a>", false},
        {"other value", "<a x=\"1 &amp; 3\" y='q'><b/><c></c>t&lt;<!--k--><![CDATA[d]]></a>", false},
        {"extra attribute", "<a x=\"1 &amp; 2\" y='q' z='1'><b/><c></c>t&lt;<!--k--><![CDATA[d]]></a>", false},
        {"empty tag written open", "<a x=\"1 &amp; 2\" y='q'><b></b><c></c>t&lt;<!--k--><![CDATA[d]]></a>", false},
        {"open tag written empty", "<a x=\"1 &amp; 2\" y='q'><b/><c/>t&lt;<!--k--><![CDATA[d]]></a>", false},
        {"comment text", "<a x=\"1 &amp; 2\" y='q'><b/><c></c>t&lt;<!--K--><![CDATA[d]]></a>", false},
        {"CDATA as text", "<a x=\"1 &amp; 2\" y='q'><b/><c></c>t&lt;<!--k-->d</a>", false},
        {"longer name", "<ab x=\"1 &amp; 2\" y='q'><b/><c></c>t&lt;<!--k--><![CDATA[d]]></ab>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string_view source = c.source;
        EXPECT_EQ(xmlElementMatchesSource(element, source, 0, source.size()), c.matches);
    }
    const auto withInstruction = parseXmlDocument("<a><?p?></a>");
    EXPECT_FALSE(xmlElementMatchesSource(*withInstruction->rootElement(), "<a><?p?></a>", 0, 12));
}

// Found by fuzzing: an excepted element written as an empty-element tag has no content to leave
// out, so the comparison answers nothing rather than an empty range.
TEST(XmlSourceMatchTest, EmptyExceptedElementHasNoContentRange) {
    const std::string text = "<a x=\"0\"/>";
    const auto document = parseXmlDocument(text);
    EXPECT_FALSE(xmlDocumentMatchesSourceExcept(*document, text, *document->rootElement()).has_value());
    const std::string open = "<a x=\"0\"></a>";
    const auto opened = parseXmlDocument(open);
    EXPECT_EQ(xmlDocumentMatchesSourceExcept(*opened, open, *opened->rootElement()),
              std::make_optional(std::make_pair(std::size_t{9}, std::size_t{9})));
}

TEST(XmlLazySourceTest, StaleOffsetsRaiseStateErrors) {
    const auto text = std::make_shared<const std::string>("<a x='1'><b></a>");
    const auto source = std::make_shared<detail::LazySource>(text, std::vector<std::string>{}, XmlLazyInside{});
    XmlElement element("a");
    try {
        source->fill(element, 9, 12);
        ADD_FAILURE() << "filled";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Lazy XML content no longer reads");
    }
    try {
        source->readAttributes(element, 2, 7);
        ADD_FAILURE() << "read";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Lazy XML attributes no longer read");
    }
    source->readAttributes(element, 2, 8);
    EXPECT_EQ(element.attributes(), (std::vector<XmlAttribute>{{"x", "1", XmlQuote::singleQuote}}));
}

TEST(XmlLazyParseTest, MalformedTextThrowsLikeAnEagerParse) {
    EXPECT_THROW(parseXmlDocumentLazy("<r><b><p></b></r>", {}), XmlParseException);
    EXPECT_THROW(parseXmlDocumentLazy("<!DOCTYPE r><r/>", {}), XmlParseException);
}

TEST(XmlDetachedCopyTest, WrappersCarryOnlyNamespaceDeclarations) {
    const auto document =
        parseXmlDocument("<a:root xmlns:a='urn:a' other='x'><mid xmlns='urn:d' k='v'><a:leaf a:y='1'/></mid></a:root>");
    const XmlElement& leaf = *document->rootElement()->childElements()[0]->childElements()[0];
    const XmlDetachedCopy copy = xmlDetachedCopy(leaf);
    EXPECT_EQ(xmlToString(*copy.root), "<a:root xmlns:a='urn:a'><mid xmlns='urn:d'><a:leaf a:y='1'/></mid></a:root>");
    EXPECT_EQ(copy.element->parentElement()->qualifiedName(), "mid");
    EXPECT_FALSE(copy.root->name().hasPrefix());
    EXPECT_EQ(namespaceUnder(*copy.element, nullptr, std::nullopt), "urn:a");

    const XmlDetachedCopy alone = xmlDetachedCopy(*document->rootElement());
    EXPECT_EQ(alone.root.get(), alone.element);
}

TEST(XmlFastFindTest, NeverYieldsTheStartNode) {
    const auto document =
        parseXmlDocument("<Relationship><Relationship Id='1'/><x><Relationship Id='2'/></x></Relationship>");
    const auto found = allNamed(*document->rootElement(), "Relationship").toVector();
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0]->attributeValue("Id"), "1");
    EXPECT_EQ(found[1]->attributeValue("Id"), "2");
    EXPECT_EQ(allNamed(*document, "Relationship").toVector().size(), 3U);
    EXPECT_EQ(allLocal(*document, "p:x").toVector().size(), 1U);
}

}  // namespace
}  // namespace quorvel::xml
