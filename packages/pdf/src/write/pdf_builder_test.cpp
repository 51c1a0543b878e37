#include "write/pdf_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "cos/cos_filters.h"
#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

using testing::PdfFixture;

std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<double> numbers(const PdfEditDocument& doc, const CosObject* value) {
    std::vector<double> out;
    if (value != nullptr) {
        for (const CosObject& item : doc.resolveArray(*value).value_or(CosArray{})) {
            out.push_back(doc.resolveNumber(item).value_or(std::nan("")));
        }
    }
    return out;
}

// The decoded content of a page: its streams joined in order.
std::string pageContent(const PdfEditDocument& doc, const CosDict& page) {
    std::string out;
    const CosObject* contents = page.get("Contents");
    if (contents == nullptr) {
        return out;
    }
    std::vector<CosObject> parts;
    if (auto array = doc.resolveArray(*contents)) {
        parts.assign(array->begin(), array->end());
    } else {
        parts.push_back(*contents);
    }
    for (const CosObject& part : parts) {
        if (auto stream = doc.resolve(part); stream && stream->isStream()) {
            out += asText(CosFilters::decode(stream->asStream()));
        }
    }
    return out;
}

CosDict category(const PdfEditDocument& doc, const CosDict& page, const std::string& name) {
    const auto resources = doc.resolveDict(doc.inherited(page, "Resources").value_or(CosObject()));
    if (!resources || resources->get(name) == nullptr) {
        return {};
    }
    return doc.resolveDict(*resources->get(name)).value_or(CosDict{});
}

// Runs qpdf --check over the bytes: 1 when it passes, 0 when it fails, -1 without qpdf.
int qpdfCheck(const Bytes& bytes) {
    if (std::system("qpdf --version >/dev/null 2>&1") != 0) {
        return -1;
    }
    char pattern[] = "/tmp/quorvel_builder_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) {
        return 0;
    }
    close(fd);
    std::ofstream(pattern, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    const int status = std::system(("qpdf --check " + std::string(pattern) + " >/dev/null 2>&1").c_str());
    std::filesystem::remove(pattern);
    return status == 0 ? 1 : 0;
}

// One page under a Pages node that holds its Resources (font F1, graphics state GS1); the page
// shows "old" and has a Group.
PdfEditDocument existingDocument() {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 /Resources << /Font << /F1 5 0 R >> "
                  "/ExtGState 6 0 R >> /MediaBox [0 0 612 792] >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Group << /S /Transparency >> >>");
    pdf.stream(4, "", "BT /F1 12 Tf 72 720 Td (old) Tj ET");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    pdf.object(6, "<< /GS1 << /ca 0.3 >> >>");
    pdf.object(7, "<< /Type /Page /Parent 2 0 R /Contents [4 0 R] >>");
    pdf.classicXref("/Root 1 0 R");
    return PdfEditDocument::open(pdf.bytes());
}

TEST(PdfDocumentBuilderTest, PageSizeMustBePositive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, -0.5}, {nan, 5}};
    for (const auto& [w, h] : sizes) {
        PdfDocumentBuilder builder;
        try {
            builder.addPage(w, h);
            ADD_FAILURE() << w << " x " << h;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "page size must be positive");
        }
        EXPECT_EQ(builder.document().pageCount(), 0u);
    }
}

TEST(PdfDocumentBuilderTest, NewDocumentWritesPagesContentAndResources) {
    PdfDocumentBuilder builder;
    PdfPage first = builder.addPage();
    builder.addPage(200, 100);
    PdfCanvas& canvas = first.canvas();
    canvas.setFillHex(0x336699);
    canvas.rect(10, 10, 100, 50);
    canvas.fill();
    canvas.setOpacity(0.5, 0.5);
    canvas.save();
    canvas.drawText(builder.standardFont(PdfStandardFont::helvetica), "Caf\xC3\xA9 \xE2\x82\xAC", 12, 72, 700);
    const Bytes rgba{255, 0, 0, 255, 0, 0, 255, 100};
    canvas.drawImage(builder.addImage(PdfImage::fromRgba(2, 1, rgba)));
    PdfInfo info;
    info.title = "Built";
    builder.setInfo(info);
    const Bytes expectedContent = canvas.contentBytes();
    EXPECT_NE(asText(expectedContent).find("Q\n"), std::string::npos);

    const Bytes saved = builder.save();
    const PdfEditDocument doc = PdfEditDocument::open(saved);
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(doc.mediaBox(0), (PageBox{0, 0, 595.276, 841.89}));
    EXPECT_EQ(doc.mediaBox(1), (PageBox{0, 0, 200, 100}));
    const CosDict page = doc.pageDict(0);
    EXPECT_EQ(pageContent(doc, page), asText(expectedContent));
    EXPECT_EQ(pageContent(doc, doc.pageDict(1)), "");

    const CosDict font = doc.resolveDict(*category(doc, page, "Font").get("F1")).value_or(CosDict{});
    EXPECT_EQ(font.name("Subtype"), "Type1");
    EXPECT_EQ(font.name("BaseFont"), "Helvetica");
    EXPECT_EQ(font.name("Encoding"), "WinAnsiEncoding");
    EXPECT_TRUE(category(doc, page, "ExtGState").contains("GS1"));
    const auto image = doc.resolveDict(*category(doc, page, "XObject").get("Im1"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->name("Subtype"), "Image");
    ASSERT_NE(image->get("SMask"), nullptr);
    EXPECT_EQ(doc.resolveDict(*image->get("SMask")).value_or(CosDict{}).name("ColorSpace"), "DeviceGray");
    const auto infoDict = doc.resolveDict(doc.trailer().get("Info") ? *doc.trailer().get("Info") : CosObject());
    ASSERT_TRUE(infoDict.has_value());
    EXPECT_EQ(infoDict->get("Title")->asString().latin1Text(), "Built");

    EXPECT_NE(qpdfCheck(saved), 0) << "qpdf --check failed";
}

TEST(PdfDocumentBuilderTest, StandardFontsAreMadeOncePerDocument) {
    PdfDocumentBuilder builder;
    const auto a = builder.standardFont(PdfStandardFont::timesBold);
    const auto b = builder.standardFont(PdfStandardFont::timesBold);
    const auto c = builder.standardFont(PdfStandardFont::courier);
    EXPECT_EQ(a.ref(), b.ref());
    EXPECT_NE(a.ref(), c.ref());
    const std::pair<PdfStandardFont, const char*> refused[] = {
        {PdfStandardFont::symbol,
         "Symbol is not supported; use Helvetica, Times or Courier or embed a TrueType font"},
        {PdfStandardFont::zapfDingbats,
         "ZapfDingbats is not supported; use Helvetica, Times or Courier or embed a TrueType font"}};
    for (const auto& [face, message] : refused) {
        try {
            (void)builder.standardFont(face);
            ADD_FAILURE() << message;
        } catch (const PdfFontException& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST(PdfDocumentBuilderTest, ExistingPageKeepsItsContentInASavedState) {
    PdfDocumentBuilder builder(existingDocument());
    const CosDict untouchedSecond = builder.document().pageDict(1);
    PdfPage page = builder.pageAt(0);
    (void)builder.pageAt(1);  // asked for but not drawn on
    EXPECT_THROW(builder.pageAt(2), std::out_of_range);
    page.canvas().drawText(builder.standardFont(PdfStandardFont::helvetica), "new", 10, 1, 2);
    page.canvas().setOpacity(0.5, 1);
    builder.flush();

    PdfEditDocument& doc = builder.document();
    const CosDict dict = doc.pageDict(0);
    const auto contents = doc.resolveArray(*dict.get("Contents"));
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->size(), 4u);
    EXPECT_EQ((*contents)[1], CosObject(CosRef{4, 0}));
    EXPECT_EQ(pageContent(doc, dict), "q\nBT /F1 12 Tf 72 720 Td (old) Tj ET\nQ\nBT /F2 10 Tf 1 2 Td (new) Tj ET\n/GS2 gs\n");
    const CosDict fonts = category(doc, dict, "Font");
    EXPECT_EQ(*fonts.get("F1"), CosObject(CosRef{5, 0}));
    EXPECT_TRUE(fonts.contains("F2"));
    const CosDict states = category(doc, dict, "ExtGState");
    EXPECT_TRUE(states.contains("GS1"));
    EXPECT_TRUE(states.contains("GS2"));
    EXPECT_EQ(doc.pageDict(1), untouchedSecond);

    // Later flushes rewrite the same stream.
    const std::uint32_t next = doc.nextNumber();
    page.canvas().addRaw("% more");
    builder.flush();
    EXPECT_EQ(doc.nextNumber(), next);
    EXPECT_EQ(doc.resolveArray(*doc.pageDict(0).get("Contents")), contents);
    EXPECT_NE(pageContent(doc, doc.pageDict(0)).find("% more\n"), std::string::npos);

    EXPECT_NE(qpdfCheck(builder.save()), 0) << "qpdf --check failed";
}

TEST(PdfDocumentBuilderTest, AddedPagesIgnoreTheTreesInheritedBoxAndRotation) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate 90 /MediaBox [0 0 50 50] /CropBox [5 5 20 20] >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    pdf.classicXref("/Root 1 0 R");
    PdfDocumentBuilder builder(PdfEditDocument::open(pdf.bytes()));
    builder.addPage(300, 400);
    const PdfEditDocument doc = PdfEditDocument::open(builder.save());
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(doc.rotation(0), 90);
    EXPECT_EQ(doc.rotation(1), 0);
    EXPECT_EQ(doc.cropBox(1), (PageBox{0, 0, 300, 400}));
    EXPECT_TRUE(doc.checkPageTree().ok());
}

TEST(PdfDocumentBuilderTest, ImportedFormMatrixFollowsRotation) {
    struct Row {
        int rotate;
        std::vector<double> matrix;
        double width, height;
    };
    const Row rows[] = {{0, {1, 0, 0, 1, -10, -20}, 100, 200},
                        {90, {0, -1, 1, 0, -20, 110}, 200, 100},
                        {180, {-1, 0, 0, -1, 110, 220}, 100, 200},
                        {-90, {0, 1, -1, 0, 220, -10}, 200, 100}};
    for (const Row& row : rows) {
        PdfFixture pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 500] /CropBox [10 20 110 220] /Rotate " +
                          std::to_string(row.rotate) + " >>");
        pdf.classicXref("/Root 1 0 R");
        const PdfEditDocument source = PdfEditDocument::open(pdf.bytes());
        PdfDocumentBuilder builder;
        const PdfFormXObject form = builder.importPageAsForm(source, 0);
        EXPECT_DOUBLE_EQ(form.width, row.width) << row.rotate;
        EXPECT_DOUBLE_EQ(form.height, row.height) << row.rotate;
        const auto stream = builder.document().object(form.ref.number);
        ASSERT_TRUE(stream && stream->isStream());
        const CosDict& dict = stream->asStream().dict();
        EXPECT_EQ(numbers(builder.document(), dict.get("Matrix")), row.matrix) << row.rotate;
        EXPECT_EQ(numbers(builder.document(), dict.get("BBox")), (std::vector<double>{10, 20, 110, 220}));
        EXPECT_TRUE(CosFilters::decode(stream->asStream()).empty()) << "a page without Contents";
    }
}

TEST(PdfDocumentBuilderTest, ImportsPageContentResourcesAndGroupOnce) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 /Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 90 "
                  "/Contents [null 4 0 R 6 0 R 99 0 R 7 0 R] /Group << /S /Transparency /CS /DeviceRGB >> >>");
    pdf.stream(4, "", "BT /F1 9 Tf (one) Tj ET");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    pdf.object(6, "<< /NotAStream true >>");
    pdf.stream(7, "/Filter /ASCIIHexDecode", "3020302030206d>");
    pdf.object(8, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 9 0 R >>");
    pdf.stream(9, "/Filter /NoSuchFilter", "xx");
    pdf.classicXref("/Root 1 0 R");
    const PdfEditDocument source = PdfEditDocument::open(pdf.bytes());

    PdfDocumentBuilder builder;
    const PdfFormXObject form = builder.importPageAsForm(source, 0);
    EXPECT_DOUBLE_EQ(form.width, 792);
    EXPECT_DOUBLE_EQ(form.height, 612);
    const std::uint32_t next = builder.document().nextNumber();
    const PdfFormXObject again = builder.importPageAsForm(source, 0);
    EXPECT_EQ(again.ref, form.ref);
    EXPECT_EQ(builder.document().nextNumber(), next);

    const PdfEditDocument& doc = builder.document();
    const CosStream stream = doc.object(form.ref.number)->asStream();
    EXPECT_EQ(asText(CosFilters::decode(stream)), "BT /F1 9 Tf (one) Tj ET\n0 0 0 m\n");
    EXPECT_EQ(stream.dict().name("Subtype"), "Form");
    EXPECT_EQ(numbers(doc, stream.dict().get("Matrix")), (std::vector<double>{0, -1, 1, 0, 0, 612}));
    const CosDict resources = doc.resolveDict(*stream.dict().get("Resources")).value_or(CosDict{});
    const auto font = doc.resolveDict(*doc.resolveDict(*resources.get("Font"))->get("F1"));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name("BaseFont"), "Courier");
    EXPECT_EQ(doc.resolveDict(*stream.dict().get("Group")).value_or(CosDict{}).name("S"), "Transparency");

    // Undecodable content: the error passes and nothing is remembered.
    EXPECT_THROW(builder.importPageAsForm(source, 1), CosFormatException);
    EXPECT_THROW(builder.importPageAsForm(source, 1), CosFormatException);
    EXPECT_THROW(builder.importPageAsForm(source, 2), std::out_of_range);

    PdfPage page = builder.addPage(400, 300);
    page.canvas().save();
    page.canvas().transform(0.5, 0, 0, 0.5, 0, 0);
    page.canvas().drawForm(form);
    page.canvas().restore();
    EXPECT_NE(qpdfCheck(builder.save()), 0) << "qpdf --check failed";
}

TEST(PdfDocumentBuilderTest, ImportingOwnPageFlushesFirst) {
    PdfDocumentBuilder builder;
    PdfPage first = builder.addPage(300, 200);
    first.canvas().rect(1, 2, 3, 4);
    first.canvas().save();
    first.canvas().fill();
    const PdfFormXObject form = builder.importPageAsForm(builder.document(), 0);
    const CosStream stream = builder.document().object(form.ref.number)->asStream();
    EXPECT_EQ(asText(CosFilters::decode(stream)), "1 2 3 4 re\nq\nf\nQ\n\n");
    EXPECT_DOUBLE_EQ(form.width, 300);

    PdfPage second = builder.addPage();
    second.canvas().scale(0.5);
    second.canvas().drawForm(form);
    const Bytes saved = builder.save();
    const PdfEditDocument reopened = PdfEditDocument::open(saved);
    EXPECT_EQ(reopened.pageCount(), 2u);
    EXPECT_EQ(pageContent(reopened, reopened.pageDict(1)), "0.5 0 0 1 0 0 cm\nq 1 0 0 1 0 0 cm /Fm1 Do Q\n");
    EXPECT_NE(qpdfCheck(saved), 0) << "qpdf --check failed";
}

TEST(PdfDocumentBuilderTest, ManyPagesStayInOneTree) {
    PdfDocumentBuilder builder;
    for (int i = 0; i < 1000; ++i) {
        builder.addPage(100, 100).canvas().rect(0, 0, i, 1);
    }
    const PdfEditDocument doc = PdfEditDocument::open(builder.save());
    ASSERT_EQ(doc.pageCount(), 1000u);
    EXPECT_EQ(pageContent(doc, doc.pageDict(999)), "0 0 999 1 re\n");
    EXPECT_TRUE(doc.checkPageTree().ok());
}

}  // namespace
}  // namespace quorvel::pdf
