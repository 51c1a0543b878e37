#include "write/pdf_outlines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "forms/common/cos_build.h"
#include "write/pdf_page_ops_test_support.h"

namespace quorvel::pdf {
namespace {

// A document with one page and an outline root whose top-level chain starts at `first`.
PdfEditDocument withOutline(PdfEditDocument document, const CosObject& first) {
    const CosRef root = document.add(cDict({{"Type", cName("Outlines")}, {"First", first}}));
    document.setCatalogEntry("Outlines", root);
    return document;
}

CosDict item(const std::string& title, const CosObject& next = CosObject()) {
    return cDict({{"Title", CosObject::string(title)}, {"Next", next}});
}

TEST(PdfOutlinesTest, ReadsTitlesDestinationsAndChildren) {
    const auto items = PdfOutlines::read(testing::sourceDocument());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "One");
    EXPECT_EQ(items[0].page, 0u);
    EXPECT_EQ(items[1].page, 2u);
    EXPECT_EQ(items[1].view, CosArray{cName("Fit")});
    ASSERT_EQ(items[1].children.size(), 1u);
    EXPECT_EQ(items[1].children[0].title, "Child");
    EXPECT_EQ(items[1].children[0].page, 1u);  // through the go-to action
    EXPECT_TRUE(PdfOutlines::read(testing::onePageDocument("x")).empty());
}

TEST(PdfOutlinesTest, DestinationForms) {
    PdfEditDocument base = testing::onePageDocument("x");
    const CosRef page = base.pageRefs()[0];
    base.setCatalogEntry("Dests", cDict({{"named", CosArray{page, cName("Fit")}},
                                         {"wrapped", cDict({{"D", CosArray{page, cName("FitH"), cInt(5)}}})}}));
    const CosRef leaf = base.add(cDict({{"Names", CosArray{CosObject::string("chapter"), CosArray{page}}}}));
    base.setCatalogEntry("Names", cDict({{"Dests", cDict({{"Kids", CosArray{leaf}}})}}));
    const struct {
        const char* name;
        CosEntries entries;
        std::optional<std::size_t> page;
    } cases[] = {
        {"array", {{"Dest", CosArray{page, cName("Fit")}}}, 0},
        {"page number", {{"Dest", CosArray{cInt(0), cName("Fit")}}}, 0},
        {"page number outside", {{"Dest", CosArray{cInt(1), cName("Fit")}}}, std::nullopt},
        {"named in Dests", {{"Dest", cName("named")}}, 0},
        {"named with D", {{"Dest", cName("wrapped")}}, 0},
        {"unknown name", {{"Dest", cName("nowhere")}}, std::nullopt},
        {"string in the name tree", {{"Dest", CosObject::string("chapter")}}, 0},
        {"unknown string", {{"Dest", CosObject::string("nowhere")}}, std::nullopt},
        {"named action", {{"A", cDict({{"S", cName("GoTo")}, {"D", CosObject::string("chapter")}})}}, 0},
        {"go-to action", {{"A", cDict({{"S", cName("GoTo")}, {"D", CosArray{page}}})}}, 0},
        {"other action", {{"A", cDict({{"S", cName("URI")}, {"URI", CosObject::string("x")}})}}, std::nullopt},
        {"not a page", {{"Dest", CosArray{CosRef{9999, 0}}}}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        PdfEditDocument document = base;
        const CosRef entry = document.add(withEntries(item("t"), c.entries));
        const auto items = PdfOutlines::read(withOutline(document, entry));
        ASSERT_EQ(items.size(), 1u) << c.name;
        EXPECT_EQ(items[0].page, c.page) << c.name;
    }
}

TEST(PdfOutlinesTest, ChainsStopAtRepeatsAndAtTheCap) {
    PdfEditDocument cyclic = testing::onePageDocument("x");
    const CosRef a = cyclic.add(CosObject());
    const CosRef b = cyclic.add(item("b", a));
    cyclic.set(a, cDict({{"Title", CosObject::string("a")}, {"Next", b}, {"First", a}}));
    const auto items = PdfOutlines::read(withOutline(cyclic, a));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].children.empty());

    PdfEditDocument longer = testing::onePageDocument("x");
    CosObject next;
    for (std::size_t i = 0; i < PdfOutlines::kMaxItems + 5; ++i) {
        next = longer.add(item("i", next));
    }
    EXPECT_EQ(PdfOutlines::read(withOutline(longer, next)).size(), PdfOutlines::kMaxItems);
}

TEST(PdfOutlinesTest, AppendKeepsExistingItemsAndRoundTrips) {
    PdfEditDocument document = testing::sourceDocument();
    PdfOutlineItem added{"Zürich", 1, {}, {{"Inner", 2, {}, {}}, {"Nowhere", 7, {}, {}}}};
    PdfOutlines::append(document, {added});
    const PdfEditDocument saved = PdfEditDocument::open(document.save());
    const auto items = PdfOutlines::read(saved);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "One");
    EXPECT_EQ(items[2].title, "Zürich");
    EXPECT_EQ(items[2].page, 1u);
    EXPECT_EQ(items[2].view, CosArray{cName("Fit")});
    ASSERT_EQ(items[2].children.size(), 2u);
    EXPECT_EQ(items[2].children[0].page, 2u);
    EXPECT_EQ(items[2].children[1].page, std::nullopt);
    const auto root = saved.resolveDict(*saved.catalog().get("Outlines"));
    EXPECT_EQ(saved.resolveNumber(*root->get("Count")), 3.0);

    PdfEditDocument fresh = testing::onePageDocument("x");
    PdfOutlines::append(fresh, {{"Only", 0, {}, {}}});
    const auto one = PdfOutlines::read(fresh);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].page, 0u);
}

}  // namespace
}  // namespace quorvel::pdf
