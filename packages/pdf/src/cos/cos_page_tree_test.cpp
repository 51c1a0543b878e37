#include "cos/cos_page_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "cos/cos_document.h"
#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

using testing::PdfFixture;

TEST(CosPageTreeTest, InheritsAttributesThroughTheTree) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Resources 9 0 R /MediaBox [0 0 500 800] /Rotate -90 >>");
    pdf.object(3, "<< /Type /Pages /Kids [4 0 R 5 0 R] /CropBox [10 20 600 700] /Rotate 450 >>");
    pdf.object(4, "<< /Type /Page /Parent 3 0 R >>");
    pdf.object(5, "<< /Type /Page /Parent 3 0 R /MediaBox [100 100 0 0] /Resources << /Font << >> >> >>");
    pdf.object(6, "<< /Type /Page /Parent 2 0 R /Rotate 10 0 R >>");
    pdf.object(9, "<< /ProcSet [/PDF] >>");
    pdf.object(10, "-270.4");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    const auto& pages = doc.pages();
    ASSERT_EQ(pages.size(), 3u);

    const struct {
        std::size_t index;
        PageBox media;
        PageBox crop;
        int rotation;
        bool procSet;
    } expected[] = {
        {0, {0, 0, 500, 800}, {10, 20, 500, 700}, 90, true},
        {1, {0, 0, 100, 100}, {10, 20, 100, 100}, 90, false},
        {2, {0, 0, 500, 800}, {0, 0, 500, 800}, 90, true},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE("page " + std::to_string(row.index));
        const CosPage& page = pages[row.index];
        EXPECT_EQ(page.index, row.index);
        EXPECT_EQ(page.mediaBox, row.media);
        EXPECT_EQ(page.cropBox, row.crop);
        EXPECT_EQ(page.rotation, row.rotation);
        EXPECT_EQ(page.resources.contains("ProcSet"), row.procSet);
        EXPECT_DOUBLE_EQ(page.width(), row.crop[2] - row.crop[0]);
    }
    EXPECT_EQ(pages[0].ref, (CosRef{4, 0}));
    EXPECT_TRUE(pages[1].resources.contains("Font"));
}

TEST(CosPageTreeTest, DefaultsWithoutBoxes) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] >>");
    pdf.object(3, "<< /Type /Page /CropBox [0 0 -5 /x] >>");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    ASSERT_EQ(doc.pages().size(), 1u);
    EXPECT_EQ(doc.pages()[0].cropBox, (PageBox{0, 0, 612, 792}));
    EXPECT_TRUE(doc.pages()[0].resources.empty());
    EXPECT_EQ(doc.pages()[0].rotation, 0);
}

TEST(CosPageTreeTest, CyclesAndRepeatedKidsAreSkipped) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 4 0 R 2 0 R] >>");
    pdf.object(3, "<< /Type /Pages /Kids [2 0 R 3 0 R 5 0 R] >>");
    pdf.object(4, "<< /Type /Page >>");
    pdf.object(5, "<< /Type /Page >>");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    ASSERT_EQ(doc.pages().size(), 2u);
    EXPECT_EQ(doc.pages()[0].ref.number, 5u);
    EXPECT_EQ(doc.pages()[1].ref.number, 4u);
}

TEST(CosPageTreeTest, DeepTreesAreBounded) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const std::uint32_t depth = CosDocument::kMaxPageTreeDepth + 50;
    for (std::uint32_t n = 2; n < depth; ++n) {
        pdf.object(n, "<< /Type /Pages /Kids [" + std::to_string(n + 1) + " 0 R] >>");
    }
    pdf.object(depth, "<< /Type /Page >>");
    pdf.object(depth + 1, "<< /Type /Page /MediaBox [0 0 1 1] >>");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    // The too-deep page is out of reach; the scan for /Type /Page then finds both.
    EXPECT_EQ(doc.pages().size(), 2u);
}

TEST(CosPageTreeTest, ScansForPagesWhenTheTreeHasNone) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /MediaBox [0 0 50 60] >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    ASSERT_EQ(doc.pages().size(), 1u);
    EXPECT_EQ(doc.pages()[0].ref.number, 3u);
    EXPECT_DOUBLE_EQ(doc.pages()[0].height(), 60) << "inherited through /Parent";
}

TEST(CosPageTreeTest, PageContentJoinsStreams) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 7 0 R 8 0 R] >>");
    pdf.object(3, "<< /Type /Page /Contents [4 0 R 5 0 R (skip) 6 0 R] >>");
    pdf.stream(4, "", "q");
    pdf.stream(5, "/Filter /ASCIIHexDecode", "41 42>");
    pdf.object(6, "9 0 R");
    pdf.object(7, "<< /Type /Page /Contents 10 0 R >>");
    pdf.object(8, "<< /Type /Page /Contents 11 0 R >>");
    pdf.stream(9, "", "Q");
    pdf.object(10, "[4 0 R 9 0 R]");
    pdf.stream(11, "/Filter /DCTDecode", "xx");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    ASSERT_EQ(doc.pages().size(), 3u);
    const PageContent first = doc.pageContent(doc.pages()[0]);
    EXPECT_EQ(std::string(first.bytes.begin(), first.bytes.end()), "q\nAB\nQ\n");
    ASSERT_EQ(first.parts.size(), 3u);
    EXPECT_EQ(first.parts[1].offset, 2u);
    EXPECT_EQ(first.parts[2].ref, (CosRef{6, 0}));
    const PageContent second = doc.pageContent(doc.pages()[1]);
    EXPECT_EQ(std::string(second.bytes.begin(), second.bytes.end()), "q\nQ\n");
    EXPECT_THROW((void)doc.pageContent(doc.pages()[2]), CosFormatException);
}

}  // namespace
}  // namespace quorvel::pdf
