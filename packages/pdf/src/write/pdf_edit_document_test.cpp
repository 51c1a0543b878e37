#include "write/pdf_edit_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

using testing::PdfFixture;

PdfEditDocument openFixture(PdfFixture& pdf) {
    const std::string& text = pdf.text();
    return PdfEditDocument::open(Bytes(text.begin(), text.end()));
}

// Two levels of Pages nodes with inherited boxes, rotation and resources.
PdfEditDocument treeDocument() {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /Resources 9 0 R /MediaBox [0 0 500 800] /Rotate -90 >>");
    pdf.object(3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [10 20 600 700] /Rotate 450 >>");
    pdf.object(4, "<< /Type /Page /Parent 3 0 R >>");
    pdf.object(5, "<< /Type /Page /Parent 3 0 R /MediaBox [100 100 0 0] /Rotate 100 >>");
    pdf.object(6, "<< /Type /Page /Parent 2 0 R /Rotate 10 0 R >>");
    pdf.object(9, "<< /ProcSet [/PDF] >>");
    pdf.object(10, "-270.4");
    pdf.object(11, "<< /Title (t) >>");
    pdf.classicXref("/Root 1 0 R /Info 11 0 R");
    return openFixture(pdf);
}

TEST(PdfEditDocumentTest, PagesAndInheritedBoxes) {
    const PdfEditDocument doc = treeDocument();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(doc.pageRefs()[0].number, 4u);
    EXPECT_EQ(doc.pageRefs()[2].number, 6u);
    const struct {
        std::size_t index;
        PageBox media;
        PageBox crop;
        int rotation;
    } expected[] = {
        {0, {0, 0, 500, 800}, {10, 20, 500, 700}, 90},
        {1, {0, 0, 100, 100}, {10, 20, 100, 100}, 90},
        {2, {0, 0, 500, 800}, {0, 0, 500, 800}, 90},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(doc.mediaBox(e.index), e.media) << e.index;
        EXPECT_EQ(doc.cropBox(e.index), e.crop) << e.index;
        EXPECT_EQ(doc.rotation(e.index), e.rotation) << e.index;
    }
    EXPECT_TRUE(doc.inherited(doc.pageDict(0), "Resources").has_value());
    EXPECT_FALSE(doc.inherited(doc.pageDict(0), "Annots").has_value());
    EXPECT_THROW((void)doc.pageDict(3), std::out_of_range);
    EXPECT_TRUE(doc.checkPageTree().ok());
}

TEST(PdfEditDocumentTest, SetPagesFlattensTheTreeAndCopiesInheritedAttributesDown) {
    PdfEditDocument doc = treeDocument();
    const CosRef first = doc.pageRefs()[0];
    const CosRef last = doc.pageRefs()[2];
    doc.setPages({last, first});
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(doc.pageRefs()[0], last);
    // The old root was not a page, so it is kept as the single node.
    const CosDict root = *doc.resolveDict(*doc.catalog().get("Pages"));
    EXPECT_EQ(doc.catalog().get("Pages")->asRef().number, 2u);
    EXPECT_EQ(root.get("Count")->asNumber().value, 2);
    EXPECT_EQ(root.get("Kids")->asArray().size(), 2u);
    EXPECT_FALSE(root.contains("MediaBox"));
    const CosDict page = doc.pageDict(1);
    EXPECT_EQ(page.get("Parent")->asRef().number, 2u);
    EXPECT_TRUE(page.contains("Resources"));
    EXPECT_TRUE(page.contains("MediaBox"));
    EXPECT_TRUE(page.contains("CropBox"));
    // The values came from the old tree: boxes and rotation read the same as before.
    EXPECT_EQ(doc.cropBox(1), (PageBox{10, 20, 500, 700}));
    EXPECT_EQ(doc.rotation(1), 90);
    doc.invalidatePages();
    EXPECT_EQ(doc.pageCount(), 2u);
}

TEST(PdfEditDocumentTest, BrokenTreesAreCountedAndNeverLoop) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 2 0 R 3 0 R 7 0 R 8 0 R] >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    pdf.object(8, "(not a page)");
    pdf.classicXref("/Root 1 0 R");
    const PdfEditDocument doc = openFixture(pdf);
    EXPECT_EQ(doc.pageCount(), 1u);
    const PageTreeCheck check = doc.checkPageTree();
    EXPECT_EQ(check.pages, 1u);
    EXPECT_EQ(check.unreadable, 4u);  // the cycle back to 2, the repeated 3, the missing 7 and the string
}

TEST(PdfEditDocumentTest, EditsAreLookedUpFirstAndListedInOrder) {
    PdfEditDocument doc = treeDocument();
    const std::uint32_t next = doc.nextNumber();
    EXPECT_GE(next, 12u);
    const CosRef added = doc.add(cInt(7));
    EXPECT_EQ(added, (CosRef{next, 0}));
    doc.setObject(9, cDict({{"ProcSet", CosArray{}}}));
    doc.set({4, 0}, cDict({{"Type", cName("Page")}, {"Parent", CosObject::ref(3)}, {"Rotate", cInt(180)}}));
    doc.setObject(9, cDict({}));
    EXPECT_EQ(doc.touchedNumbers(), (std::vector<std::uint32_t>{next, 9u, 4u}));
    const auto numbers = doc.objectNumbers();
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], next);
    EXPECT_EQ(numbers[1], 9u);
    EXPECT_EQ(numbers[2], 4u);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 9u), 1);
    EXPECT_EQ(doc.rotation(0), 180);
    EXPECT_EQ(*doc.resolveNumber(CosObject::ref(next)), 7);
    EXPECT_FALSE(doc.resolve(CosObject::ref(999)).has_value());
}

TEST(PdfEditDocumentTest, CatalogAndInfo) {
    PdfEditDocument doc = treeDocument();
    doc.setCatalogEntry("PageMode", cName("UseOutlines"));
    EXPECT_EQ(doc.catalog().name("PageMode"), "UseOutlines");
    doc.setCatalogEntry("PageMode", std::nullopt);
    EXPECT_FALSE(doc.catalog().contains("PageMode"));
    doc.setInfo(cDict({{"Title", CosObject::string("new")}}));
    EXPECT_EQ(doc.infoRef()->number, 11u);
    EXPECT_EQ(doc.resolveDict(CosObject::ref(11))->get("Title")->asString().latin1Text(), "new");

    PdfEditDocument fresh = PdfEditDocument::createEmpty();
    EXPECT_EQ(fresh.pageCount(), 0u);
    EXPECT_EQ(fresh.header(), "%PDF-1.7");
    EXPECT_FALSE(fresh.infoRef());
    fresh.setInfo(cDict({{"Title", CosObject::string("x")}}));
    ASSERT_TRUE(fresh.infoRef());
    EXPECT_TRUE(fresh.trailer().contains("Info"));

    PdfFixture broken;
    broken.object(1, "<< /Type /Pages /Kids [] >>");
    broken.classicXref("/Root 5 0 R");
    const PdfEditDocument noCatalog = openFixture(broken);
    EXPECT_THROW((void)noCatalog.catalog(), PdfFormatException);
}

}  // namespace
}  // namespace quorvel::pdf
