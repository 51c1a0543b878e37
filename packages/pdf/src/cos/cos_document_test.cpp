#include "cos/cos_document.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

using testing::PdfFixture;

const std::string kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
const std::string kPages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
const std::string kPage = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>";

PdfFixture classicFile() {
    PdfFixture pdf;
    pdf.object(1, kCatalog).object(2, kPages).object(3, kPage).stream(4, "", "BT (hi) Tj ET");
    pdf.object(5, "(info)");
    pdf.classicXref("/Root 1 0 R /Info 5 0 R");
    return pdf;
}

std::string formatMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const PdfFormatException& e) {
        return e.message();
    }
    return "(no PdfFormatException)";
}

TEST(CosDocumentTest, OpensAClassicTable) {
    const CosDocument doc = CosDocument::open(classicFile().bytes());
    EXPECT_FALSE(doc.repaired());
    EXPECT_EQ(doc.size(), 6);
    EXPECT_EQ(doc.objectNumbers(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(doc.catalog().name("Type"), "Catalog");
    EXPECT_EQ(doc.securityHandler(), nullptr);
    EXPECT_FALSE(doc.object(0).has_value()) << "free entry";
    EXPECT_FALSE(doc.object(99).has_value()) << "no entry";
    ASSERT_TRUE(doc.object(5).has_value());
    EXPECT_EQ(doc.object(5)->asString().latin1Text(), "info");
    ASSERT_EQ(doc.pages().size(), 1u);
    const CosPage& page = doc.pages()[0];
    EXPECT_EQ(page.ref, (CosRef{3, 0}));
    EXPECT_DOUBLE_EQ(page.width(), 200);
    EXPECT_DOUBLE_EQ(page.height(), 100);
    const PageContent content = doc.pageContent(page);
    EXPECT_EQ(std::string(content.bytes.begin(), content.bytes.end()), "BT (hi) Tj ET\n");
    ASSERT_EQ(content.parts.size(), 1u);
    EXPECT_EQ(content.parts[0].ref, (CosRef{4, 0}));
    EXPECT_EQ(content.parts[0].length, 13u);
}

TEST(CosDocumentTest, ResolveHelpers) {
    PdfFixture pdf;
    pdf.object(1, kCatalog).object(2, kPages).object(3, kPage).stream(4, "", "x");
    pdf.object(5, "6 0 R").object(6, "7 0 R").object(7, "[1 2.5 /N]");
    pdf.object(8, "9 0 R").object(9, "8 0 R");  // a reference loop
    pdf.object(10, "<< /K 42 >>");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    const auto array = doc.resolveArray(CosObject::ref(5));
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(array->size(), 3u);
    EXPECT_EQ(doc.resolveNumber((*array)[1]), 2.5);
    EXPECT_FALSE(doc.resolve(CosObject::ref(8)).has_value());
    EXPECT_FALSE(doc.resolveDict(CosObject::ref(5)).has_value());
    EXPECT_EQ(doc.resolveDict(CosObject::ref(10))->get("K")->asNumber().intValue(), 42);
    EXPECT_EQ(doc.resolveDict(CosObject::ref(4))->get("Length")->asNumber().intValue(), 1) << "a stream's dict";
    EXPECT_EQ(doc.resolve(CosObject::integer(3)), CosObject::integer(3));
}

TEST(CosDocumentTest, WrongStreamLengthFallsBackToEndstream) {
    PdfFixture pdf;
    pdf.object(1, kCatalog).object(2, kPages).object(3, kPage);
    pdf.stream(4, "", "BT (long data) Tj ET", "5");
    pdf.object(6, "20").stream(7, "", "0123456789abcdefghij", "6 0 R");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    const auto four = doc.object(4);
    ASSERT_TRUE(four.has_value());
    EXPECT_EQ(four->asStream().data().size(), 20u);
    const auto seven = doc.object(7);
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->asStream().data().size(), 20u) << "indirect Length";
}

TEST(CosDocumentTest, ReadsCrossReferenceStreamsAndObjectStreams) {
    PdfFixture pdf;
    pdf.objectStream(10, {{1, kCatalog}, {2, kPages}, {3, kPage}, {5, "<< /Deep 6 0 R >>"}});
    pdf.stream(4, "", "q Q");
    pdf.object(6, "(six)");
    pdf.xrefStream(11, "/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    EXPECT_FALSE(doc.repaired());
    ASSERT_EQ(doc.pages().size(), 1u);
    EXPECT_EQ(doc.pages()[0].ref.number, 3u);
    EXPECT_EQ(doc.resolve(*doc.resolveDict(CosObject::ref(5))->get("Deep"))->asString().latin1Text(), "six");
    EXPECT_EQ(doc.xref().find(2)->kind, XrefEntry::Kind::Compressed);
    EXPECT_TRUE(doc.trailer().contains("Root"));
    EXPECT_FALSE(doc.trailer().contains("W")) << "the stream's own entries stay out of the trailer";
    EXPECT_EQ(doc.size(), 12);
}

TEST(CosDocumentTest, ReadsHybridFiles) {
    PdfFixture pdf;
    pdf.object(1, kCatalog).objectStream(10, {{2, kPages}, {3, kPage}}).stream(4, "", "q Q");
    pdf.xrefStream(11, "", false);
    const std::size_t stm = pdf.lastXrefOffset();
    // The table does not list 2 and 3: older readers see them as free.
    pdf.classicXref("/Root 1 0 R /XRefStm " + std::to_string(stm));
    const CosDocument doc = CosDocument::open(pdf.bytes());
    EXPECT_FALSE(doc.repaired());
    ASSERT_EQ(doc.pages().size(), 1u);
}

TEST(CosDocumentTest, NewestSectionWins) {
    PdfFixture pdf = classicFile();
    pdf.object(5, "(updated)");
    pdf.classicXref("/Root 1 0 R /Info 5 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    EXPECT_FALSE(doc.repaired());
    EXPECT_EQ(doc.object(5)->asString().latin1Text(), "updated");
}

TEST(CosDocumentTest, PrevLoopsStop) {
    PdfFixture pdf = classicFile();
    std::string text = pdf.text();
    const std::string trailerEnd = "/Info 5 0 R >>";
    text.replace(text.rfind(trailerEnd), trailerEnd.size(),
                 "/Info 5 0 R /Prev " + std::to_string(pdf.lastXrefOffset()) + " >>");
    const CosDocument doc = CosDocument::open(Bytes(text.begin(), text.end()));
    EXPECT_FALSE(doc.repaired());
    EXPECT_EQ(doc.pages().size(), 1u);
}

TEST(CosDocumentTest, ToleratesOffsetsThatAreOffByALittle) {
    PdfFixture pdf;
    pdf.object(1, kCatalog).object(2, kPages).object(3, kPage).stream(4, "", "x");
    pdf.classicXref("/Root 1 0 R");
    std::string text = pdf.text();
    // Ten bytes of junk after the header shift every object away from its table offset.
    text.insert(pdf.offsetOf(1), "%junk....\n");
    // startxref pointing a few bytes before the table.
    ASSERT_NE(text.find("startxref\n"), std::string::npos);
    text.replace(text.rfind("startxref\n"), std::string::npos,
                 "startxref\n" + std::to_string(pdf.lastXrefOffset() + 10 - 3) + "\n%%EOF\n");
    const CosDocument doc = CosDocument::open(Bytes(text.begin(), text.end()));
    EXPECT_FALSE(doc.repaired());
    EXPECT_EQ(doc.pages().size(), 1u);
    EXPECT_TRUE(doc.object(4).has_value());
}

TEST(CosDocumentTest, RepairsDamagedFiles) {
    struct Case {
        const char* name;
        std::function<std::string(const PdfFixture&)> damage;
    };
    const std::vector<Case> cases = {
        {"startxref points nowhere",
         [](const PdfFixture& pdf) {
             std::string t = pdf.text();
             t.replace(t.rfind("startxref\n") + 10, std::to_string(pdf.lastXrefOffset()).size(), "9");
             return t;
         }},
        {"no startxref", [](const PdfFixture& pdf) { return pdf.text().substr(0, pdf.text().rfind("startxref")); }},
        {"garbage table",
         [](const PdfFixture& pdf) {
             std::string t = pdf.text();
             t.replace(pdf.lastXrefOffset() + 5, 10, "zz zz zz z");
             return t;
         }},
        {"offsets far off",
         [](const PdfFixture& pdf) {
             std::string t = pdf.text();
             t.insert(pdf.offsetOf(1), std::string(5000, ' '));
             return t;
         }},
        {"no trailer root",
         [](const PdfFixture& pdf) {
             std::string t = pdf.text();
             t.replace(t.find("/Root 1 0 R"), 11, "           ");
             return t;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfFixture pdf;
        pdf.object(1, kCatalog).object(2, kPages).object(3, kPage).stream(4, "", "3 0 obj (inside a stream) endobj");
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");  // redefined: the last wins
        pdf.classicXref("/Root 1 0 R");
        const std::string damaged = c.damage(pdf);
        const CosDocument doc = CosDocument::open(Bytes(damaged.begin(), damaged.end()));
        EXPECT_TRUE(doc.repaired());
        ASSERT_EQ(doc.pages().size(), 1u);
        EXPECT_DOUBLE_EQ(doc.pages()[0].width(), 300);
        EXPECT_TRUE(doc.object(4)->isStream());
    }
}

TEST(CosDocumentTest, RepairFindsObjectsInObjectStreams) {
    for (const bool rootInXrefStream : {true, false}) {
        SCOPED_TRACE(rootInXrefStream ? "root from the xref stream" : "root from the compressed catalog");
        PdfFixture pdf;
        pdf.objectStream(10, {{1, kCatalog}, {2, kPages}, {3, kPage}});
        pdf.stream(4, "", "q Q");
        pdf.xrefStream(11, rootInXrefStream ? "/Root 1 0 R" : "");
        std::string text = pdf.text();
        text.replace(text.rfind("startxref\n") + 10, 1, "1");
        const CosDocument doc = CosDocument::open(Bytes(text.begin(), text.end()));
        EXPECT_TRUE(doc.repaired());
        ASSERT_EQ(doc.pages().size(), 1u);
        EXPECT_EQ(doc.pages()[0].ref.number, 3u);
        EXPECT_GE(doc.size(), 12);
    }
}

// Found by fuzzing: a scan took "0 0 obj" for an object, and an object stream could list a
// member 0, so a damaged file's catalog could be object 0, which no writer can give back.
TEST(CosDocumentTest, ObjectZeroIsNeverAnObject) {
    const std::string plain = std::string("%PDF-1.7\n0 0 obj\n") + kCatalog + "\nendobj\n2 0 obj\n" + kPages +
                              "\nendobj\n3 0 obj\n" + kPage + "\nendobj\ntrailer\n<< /Root 0 0 R >>\n%%EOF\n";
    PdfFixture compressed;
    compressed.objectStream(10, {{0, kCatalog}, {2, kPages}, {3, kPage}});
    compressed.raw("trailer\n<< /Root 0 0 R >>\n%%EOF\n");
    for (const std::string& text : {plain, compressed.text()}) {
        const CosDocument doc = CosDocument::open(Bytes(text.begin(), text.end()));
        EXPECT_TRUE(doc.repaired());
        EXPECT_EQ(std::count(doc.objectNumbers().begin(), doc.objectNumbers().end(), 0u), 0);
        EXPECT_FALSE(doc.object(0).has_value());
    }
}

TEST(CosDocumentTest, RejectsNonPdfs) {
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"short", "%PDF-1.7\n", "not a PDF (too short)"},
        {"no header", std::string(2000, 'x') + "%PDF-1.4", "not a PDF (no %PDF- header)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMessage([&] { (void)CosDocument::open(Bytes(c.bytes.begin(), c.bytes.end())); }), c.message)
            << c.name;
    }
    // A header after some junk is accepted.
    PdfFixture pdf("junk\n%PDF-1.4\n");
    pdf.object(1, kCatalog).object(2, kPages).object(3, kPage);
    pdf.classicXref("/Root 1 0 R");
    EXPECT_EQ(CosDocument::open(pdf.bytes()).pages().size(), 1u);
}

TEST(CosDocumentTest, MissingCatalog) {
    PdfFixture pdf;
    pdf.object(1, "42");
    pdf.classicXref("/Root 1 0 R");
    const CosDocument doc = CosDocument::open(pdf.bytes());
    EXPECT_TRUE(doc.repaired()) << "no catalog in the chain makes the reader scan";
    EXPECT_EQ(formatMessage([&] { (void)doc.catalog(); }), "no document catalog");
    EXPECT_EQ(formatMessage([&] { (void)doc.pages(); }), "no document catalog");
}

}  // namespace
}  // namespace quorvel::pdf
