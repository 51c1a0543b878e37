#include "write/pdf_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cos/cos_document.h"
#include "cos/cos_filters.h"
#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"
#include "write/pdf_edit_document.h"
#include "write/pdf_writer_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::PdfFixture;
using writer_testing::contains;
using writer_testing::fixedClock;
using writer_testing::smallDocument;

struct Layout {
    const char* name;
    bool objectStreams;
    bool xrefStream;
    const char* header;
};

const Layout kLayouts[] = {
    {"classic", false, false, "%PDF-1.4"},
    {"xref stream", false, true, "%PDF-1.7"},
    {"object streams", true, true, "%PDF-1.7"},
};

PdfWriteOptions optionsFor(const Layout& layout) {
    PdfWriteOptions options;
    options.objectStreams = layout.objectStreams;
    options.xrefStream = layout.xrefStream;
    options.clock = fixedClock(1000);
    return options;
}

TEST(PdfFullWriterTest, EachLayoutRoundTripsWithOnlyReachableObjectsRenumberedInWalkOrder) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const PdfEditDocument source = PdfEditDocument::open(smallDocument().bytes());
        const Bytes out = source.save(optionsFor(layout));
        EXPECT_EQ(std::string(out.begin(), out.begin() + 8), layout.header);
        EXPECT_EQ(contains(out, "/ObjStm"), layout.objectStreams);
        EXPECT_EQ(contains(out, "/XRef"), layout.xrefStream);
        EXPECT_EQ(contains(out, "\nxref\n0 "), !layout.xrefStream);

        const CosDocument doc = CosDocument::open(out);
        EXPECT_FALSE(doc.repaired());
        EXPECT_EQ(doc.trailer().get("Root")->asRef(), (CosRef{1, 0}));
        EXPECT_EQ(doc.trailer().get("Info")->asRef(), (CosRef{2, 0}));
        EXPECT_EQ(doc.catalog().get("Pages")->asRef(), (CosRef{3, 0}));
        // The dangling reference is written as null.
        EXPECT_TRUE(doc.catalog().get("Extra")->isNull());
        ASSERT_EQ(doc.pages().size(), 1U);
        EXPECT_EQ(doc.pages()[0].ref, (CosRef{4, 0}));
        const CosObject* contents = doc.pages()[0].dict.get("Contents");
        ASSERT_NE(contents, nullptr);
        const auto content = doc.resolve(*contents);
        ASSERT_TRUE(content && content->isStream());
        const Bytes data = doc.streamData(content->asStream());
        EXPECT_EQ(std::string(data.begin(), data.end()), writer_testing::kPageText);
        // Catalog, info, pages, page, font, content: the unreachable object is gone.
        std::size_t documentObjects = 0;
        for (const std::uint32_t number : doc.objectNumbers()) {
            const auto object = doc.object(number);
            ASSERT_TRUE(object || number == 0) << number;
            if (!object) {
                continue;
            }
            const CosDict* dict = object->isDict() ? &object->asDict() : &object->asStream().dict();
            EXPECT_FALSE(dict->contains("Unreachable"));
            const auto type = dict->name("Type");
            documentObjects += (type != "XRef" && type != "ObjStm") ? 1 : 0;
        }
        EXPECT_EQ(documentObjects, 6U);
        const CosObject* id = doc.trailer().get("ID");
        ASSERT_TRUE(id != nullptr && id->isArray());
        EXPECT_EQ(id->asArray().size(), 2U);
    }
}

// Found by fuzzing: a reference to the source's own object stream copied it as an ordinary
// object, and a reader that had to scan the new file took its members for the real objects.
TEST(PdfFullWriterTest, ReferencesToTheSourcesFileStructureStreamsBecomeNull) {
    PdfFixture pdf;
    pdf.objectStream(10, {{1, "<< /Type /Catalog /Pages 2 0 R /Stm 10 0 R /Xref 11 0 R >>"},
                          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                          {3, "<< /Type /Page /Parent 2 0 R >>"}});
    pdf.xrefStream(11, "/Root 1 0 R");
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const CosDocument doc = CosDocument::open(PdfEditDocument::open(pdf.bytes()).save(optionsFor(layout)));
        EXPECT_TRUE(doc.catalog().get("Stm")->isNull());
        EXPECT_TRUE(doc.catalog().get("Xref")->isNull());
        EXPECT_EQ(doc.pages().size(), 1U);
    }
}

TEST(PdfFullWriterTest, NewEmptyDocumentSavesInEachLayout) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Bytes out = PdfEditDocument::createEmpty().save(optionsFor(layout));
        const CosDocument doc = CosDocument::open(out);
        EXPECT_FALSE(doc.repaired());
        EXPECT_EQ(doc.catalog().name("Type"), "Catalog");
        EXPECT_TRUE(doc.pages().empty());
    }
}

TEST(PdfFullWriterTest, ObjectStreamsHoldAtMostTheirLimitAndNeverStreams) {
    PdfEditDocument doc = PdfEditDocument::open(smallDocument().bytes());
    CosArray many;
    for (int i = 0; i < 250; ++i) {
        many.push(doc.add(CosDict{{"Index", CosObject::integer(i)}}));
    }
    doc.setCatalogEntry("Many", CosObject(many));
    const Bytes out = doc.save(optionsFor(kLayouts[2]));
    const CosDocument reread = CosDocument::open(out);
    std::size_t objectStreams = 0;
    for (const std::uint32_t number : reread.objectNumbers()) {
        const auto object = reread.object(number);
        ASSERT_TRUE(object || number == 0) << number;
        if (!object) {
            continue;
        }
        if (object->isStream() && object->asStream().dict().name("Type") == "ObjStm") {
            ++objectStreams;
            EXPECT_LE(object->asStream().dict().get("N")->asNumber().intValue(),
                      static_cast<std::int64_t>(PdfWriteOptions::kObjectsPerStream));
        }
        const XrefEntry* entry = reread.xref().find(number);
        ASSERT_NE(entry, nullptr);
        if (entry->kind == XrefEntry::Kind::Compressed) {
            EXPECT_FALSE(object->isStream()) << number;
        }
    }
    EXPECT_EQ(objectStreams, 3U);  // 255 dictionaries and arrays in streams of 100
    const auto catalog = reread.catalog();
    const auto entries = reread.resolveArray(*catalog.get("Many"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 250U);
    EXPECT_EQ(reread.resolveDict((*entries)[249])->get("Index")->asNumber().intValue(), 249);
}

TEST(PdfFullWriterTest, EditsAreWrittenAndEditedObjectsAreWalkedFirst) {
    PdfEditDocument doc = PdfEditDocument::open(smallDocument().bytes());
    const CosRef note = doc.add(CosDict{{"Note", CosObject::string("added")}});
    doc.setCatalogEntry("Note", CosObject(note));
    doc.setCatalogEntry("Extra", std::nullopt);
    const CosDocument reread = CosDocument::open(doc.save(optionsFor(kLayouts[0])));
    const auto noteDict = reread.resolveDict(*reread.catalog().get("Note"));
    ASSERT_TRUE(noteDict);
    EXPECT_EQ(noteDict->get("Note")->asString().latin1Text(), "added");
    EXPECT_FALSE(reread.catalog().contains("Extra"));
}

TEST(PdfFullWriterTest, DeterministicOutputIsEqualForEqualInput) {
    PdfFixture withoutId = smallDocument();
    PdfWriteOptions options;
    options.deterministic = true;
    const Bytes first = PdfEditDocument::open(withoutId.bytes()).save(options);
    const Bytes second = PdfEditDocument::open(withoutId.bytes()).save(options);
    EXPECT_EQ(first, second);

    // Different clocks still give equal bytes; different content gives another identifier.
    options.clock = fixedClock(5);
    EXPECT_EQ(PdfEditDocument::open(withoutId.bytes()).save(options), first);
    PdfEditDocument changed = PdfEditDocument::open(withoutId.bytes());
    changed.setCatalogEntry("Lang", CosObject::string("de"));
    const CosDocument a = CosDocument::open(first);
    const CosDocument b = CosDocument::open(changed.save(options));
    EXPECT_NE(*a.trailer().get("ID"), *b.trailer().get("ID"));
}

TEST(PdfFullWriterTest, IdentifierIsKeptOrComesFromTheClock) {
    PdfWriteOptions options = optionsFor(kLayouts[0]);
    const Bytes kept = PdfEditDocument::open(smallDocument("<0123456789ABCDEF> <FEDCBA9876543210>").bytes())
                           .save(options);
    const CosArray id = CosDocument::open(kept).trailer().get("ID")->asArray();
    EXPECT_EQ(id[0].asString().bytes, (Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(id[1].asString().bytes, (Bytes{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}));

    const Bytes source = smallDocument().bytes();
    const Bytes early = PdfEditDocument::open(source).save(options);
    EXPECT_EQ(PdfEditDocument::open(source).save(options), early);
    options.clock = fixedClock(2000);
    EXPECT_NE(PdfEditDocument::open(source).save(options), early);
}

TEST(PdfFullWriterTest, MergesIdenticalObjectsButKeepsEqualPagesApart) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 6 0 R >> >> /Contents 8 0 R >>")
        .object(4, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 7 0 R >> >> /Contents 9 0 R >>")
        .object(5, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 6 0 R >> >> /Contents 8 0 R >>")
        .object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 10 0 R >>")
        .object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 11 0 R >>")
        .stream(8, "", "BT /F1 9 Tf (x) Tj ET")
        .stream(9, "", "BT /F1 9 Tf (x) Tj ET")
        .object(10, "<< /Type /FontDescriptor /Flags 32 /Widths [500 500] >>")
        .object(11, "<< /Type /FontDescriptor /Flags 32 /Widths [500 500] >>")
        .classicXref("/Root 1 0 R");
    PdfWriteOptions options = optionsFor(kLayouts[0]);
    options.mergeIdentical = true;
    const CosDocument merged = CosDocument::open(PdfEditDocument::open(pdf.bytes()).save(options));
    ASSERT_EQ(merged.pages().size(), 3U);
    EXPECT_NE(merged.pages()[0].ref, merged.pages()[2].ref);
    std::vector<CosRef> fonts;
    std::vector<CosRef> contents;
    for (const CosPage& page : merged.pages()) {
        const auto font = merged.resolveDict(*page.dict.get("Resources"))->get("Font")->asDict().get("F1");
        fonts.push_back(font->asRef());
        contents.push_back(page.dict.get("Contents")->asRef());
    }
    // The fonts only become equal once their descriptors have merged.
    EXPECT_EQ(contents[0], contents[1]);
    EXPECT_EQ(contents[0], contents[2]);
    EXPECT_EQ(fonts[0], fonts[1]);
    EXPECT_EQ(fonts[0], fonts[2]);
    // Catalog, pages, three pages, one font, one descriptor and one content stream, numbered 1..8.
    EXPECT_EQ(merged.trailer().get("Size")->asNumber().intValue(), 9);
}

TEST(PdfFullWriterTest, CompressesFilterlessStreamsWhenAsked) {
    PdfFixture pdf;
    const std::string text(400, 'a');
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>")
        .stream(4, "", text)
        .classicXref("/Root 1 0 R");
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        PdfWriteOptions options = optionsFor(kLayouts[1]);
        options.compressStreams = compress;
        const CosDocument doc = CosDocument::open(PdfEditDocument::open(pdf.bytes()).save(options));
        const auto content = doc.resolve(*doc.pages()[0].dict.get("Contents"));
        ASSERT_TRUE(content && content->isStream());
        EXPECT_EQ(content->asStream().dict().name("Filter") == "FlateDecode", compress);
        EXPECT_EQ(content->asStream().data().size() < text.size(), compress);
        const Bytes data = doc.streamData(content->asStream());
        EXPECT_EQ(std::string(data.begin(), data.end()), text);
    }
}

TEST(PdfFullWriterTest, HeaderNeverGoesBelowANewerSource) {
    struct Case {
        const char* name;
        const char* source;
        bool classic;
        const char* expected;
    };
    const Case cases[] = {
        {"1.4 source, streams", "%PDF-1.4", false, "%PDF-1.7"},
        {"1.7 source, classic", "%PDF-1.7", true, "%PDF-1.4"},
        {"2.0 source, classic", "%PDF-2.0", true, "%PDF-2.0"},
        {"2.0 source, streams", "%PDF-2.0", false, "%PDF-2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfFixture pdf(std::string(c.source) + "\n");
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
            .classicXref("/Root 1 0 R");
        const Bytes out = PdfEditDocument::open(pdf.bytes()).save(optionsFor(kLayouts[c.classic ? 0 : 2]));
        EXPECT_EQ(std::string(out.begin(), out.begin() + 8), c.expected);
        EXPECT_EQ(out[8], '\n');
        EXPECT_EQ(out[9], '%');
        EXPECT_GT(out[10], 127);
    }
}

TEST(PdfFullWriterTest, EncryptedSourceIsWrittenAsPlaintext) {
    if (!testing::haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf not installed";
    }
    writer_testing::ScratchDir dir;
    const auto plain = dir.path() / "plain.pdf";
    const auto locked = dir.path() / "locked.pdf";
    writer_testing::writeBytesTo(plain, smallDocument().bytes());
    ASSERT_TRUE(testing::runCommand("qpdf --encrypt user owner 256 -- " + plain.string() + " " + locked.string()));
    const PdfEditDocument doc = PdfEditDocument::open(testing::readFileBytes(locked.string()), "user");
    const CosDocument reread = CosDocument::open(doc.save(optionsFor(kLayouts[2])));
    EXPECT_EQ(reread.securityHandler(), nullptr);
    EXPECT_FALSE(reread.trailer().contains("Encrypt"));
    EXPECT_EQ(reread.resolveDict(*reread.trailer().get("Info"))->get("Title")->asString().latin1Text(),
              "Marker title");
    const Bytes data = reread.pageContent(reread.pages()[0]).bytes;
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string(writer_testing::kPageText) + "\n");
}

}  // namespace
}  // namespace quorvel::pdf
