#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cos/cos_document.h"
#include "cos/cos_filters.h"
#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"
#include "write/pdf_writer.h"
#include "write/pdf_writer_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::PdfFixture;
using writer_testing::contains;
using writer_testing::fixedClock;
using writer_testing::smallDocument;

bool isPrefix(const Bytes& prefix, const Bytes& whole) {
    return prefix.size() <= whole.size() && std::equal(prefix.begin(), prefix.end(), whole.begin());
}

// Catalog, pages and one page in an object stream, listed by a cross-reference stream.
PdfFixture xrefStreamDocument() {
    PdfFixture pdf;
    pdf.objectStream(4, {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                         {3, "<< /Type /Page /Parent 2 0 R >>"}})
        .xrefStream(5, "/Root 1 0 R /ID [<00112233> <44556677>]");
    return pdf;
}

// Adds a note dictionary, links it from the catalog and retitles the Info dictionary.
void noteAndTitle(const CosDocument& document, IncrementalUpdate& update) {
    const CosRef note = update.add(CosDict{{"Note", CosObject::string("appended")}});
    CosDict catalog = document.catalog();
    catalog.set("Note", note);
    update.replace(document.trailer().get("Root")->asRef().number, catalog);
    if (const CosObject* info = document.trailer().get("Info")) {
        update.replace(info->asRef().number, CosDict{{"Title", CosObject::string("New title")}});
    }
}

TEST(PdfIncrementalUpdateTest, AppendsToTheUnchangedOriginalInTheOriginalsSectionForm) {
    struct Case {
        const char* name;
        PdfFixture fixture;
        bool streamSection;
    };
    const Case cases[] = {
        {"classic table", smallDocument("<AABB> <CCDD>"), false},
        {"cross-reference stream", xrefStreamDocument(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = c.fixture.bytes();
        const CosDocument document = CosDocument::open(original);
        const Bytes out = PdfWriter::appendIncremental(
            document, [&](IncrementalUpdate& update) { noteAndTitle(document, update); }, fixedClock(42));
        ASSERT_TRUE(isPrefix(original, out));
        const Bytes tail(out.begin() + static_cast<std::ptrdiff_t>(original.size()), out.end());
        EXPECT_EQ(contains(tail, "\nxref\n"), !c.streamSection);
        EXPECT_EQ(contains(tail, "/XRef"), c.streamSection);

        const CosDocument updated = CosDocument::open(out);
        EXPECT_FALSE(updated.repaired());
        const auto note = updated.resolveDict(*updated.catalog().get("Note"));
        ASSERT_TRUE(note);
        EXPECT_EQ(note->get("Note")->asString().latin1Text(), "appended");
        EXPECT_EQ(updated.pages().size(), 1U);
        EXPECT_EQ(updated.trailer().get("Root")->asRef(), document.trailer().get("Root")->asRef());
        EXPECT_GT(updated.size(), document.size());
        if (document.trailer().contains("Info")) {
            EXPECT_EQ(updated.resolveDict(*updated.trailer().get("Info"))->get("Title")->asString().latin1Text(),
                      "New title");
        }
        // The first identifier is kept, the second is new.
        const CosArray oldId = document.trailer().get("ID")->asArray();
        const CosArray newId = updated.trailer().get("ID")->asArray();
        EXPECT_EQ(newId[0], oldId[0]);
        EXPECT_NE(newId[1], oldId[1]);
    }
}

TEST(PdfIncrementalUpdateTest, SecondIdentifierFollowsTheClockAndAMissingFirstIsDerived) {
    const Bytes original = smallDocument().bytes();
    const CosDocument document = CosDocument::open(original);
    auto build = [&](std::int64_t seconds) {
        IncrementalUpdate update(document, fixedClock(seconds));
        update.add(CosObject::integer(1));
        return CosDocument::open(update.build()).trailer().get("ID")->asArray();
    };
    const CosArray first = build(10);
    EXPECT_EQ(first, build(10));
    const CosArray later = build(11);
    EXPECT_EQ(later[0], first[0]);
    EXPECT_NE(later[1], first[1]);
    EXPECT_EQ(first[0].asString().bytes.size(), 16U);
}

TEST(PdfIncrementalUpdateTest, NumbersStartAtTheTrailerSizeAndAnEmptyUpdateStillOpens) {
    const PdfFixture pdf = smallDocument();
    const CosDocument document = CosDocument::open(pdf.bytes());
    IncrementalUpdate update(document, fixedClock(1));
    EXPECT_EQ(update.add(CosObject::integer(7)), (CosRef{8, 0}));
    EXPECT_EQ(update.add(CosObject::integer(8)), (CosRef{9, 0}));
    update.replace(3, CosObject::integer(0));
    update.replace(3, CosDict{{"Type", CosObject::name("Page")}, {"Parent", CosObject::ref(2)}});
    EXPECT_EQ(update.objects().size(), 3U);
    const CosDocument updated = CosDocument::open(update.build());
    EXPECT_EQ(updated.object(9), CosObject::integer(8));
    EXPECT_TRUE(updated.object(3)->isDict());
    EXPECT_EQ(updated.size(), 10);

    const Bytes empty = PdfWriter::appendIncremental(document, {}, fixedClock(1));
    EXPECT_EQ(CosDocument::open(empty).pages().size(), 1U);
}

TEST(PdfIncrementalUpdateTest, FlateStreamReplacesOtherFiltersAndDecodesBack) {
    const std::string text = "q 1 0 0 1 0 0 cm Q";
    const CosStream stream = IncrementalUpdate::flateStream(
        Bytes(text.begin(), text.end()),
        CosDict{{"Filter", CosObject::name("ASCIIHexDecode")}, {"Type", CosObject::name("XObject")}});
    EXPECT_EQ(stream.dict().name("Filter"), "FlateDecode");
    EXPECT_EQ(stream.dict().name("Type"), "XObject");
    const Bytes decoded = CosFilters::decode(stream);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), text);
}

TEST(PdfIncrementalUpdateTest, RefusesARepairedDocument) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .raw("xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n999999\n%%EOF\n");
    const CosDocument document = CosDocument::open(pdf.bytes());
    ASSERT_TRUE(document.repaired());
    try {
        PdfWriter::appendIncremental(document, [](IncrementalUpdate& update) { update.add(CosObject::integer(1)); });
        FAIL() << "expected a format error";
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message(),
                  "the cross-reference table is damaged; an incremental update would point into guessed offsets");
    }
}

// Found by fuzzing: a reader finds a section near a wrong startxref (here past the end of the
// file, once read beyond the buffer), but an update would repeat that offset as /Prev, and a
// reader of the update may then guess differently. Such files are refused like repaired ones.
TEST(PdfIncrementalUpdateTest, RefusesAStartxrefThatMissesItsSection) {
    std::string original = smallDocument().text();
    const auto at = original.rfind("startxref\n");
    ASSERT_NE(at, std::string::npos);
    const std::string head = original.substr(0, at) + "startxref\n";
    for (const std::string& offset : {std::to_string(original.size() + 200), std::string("1")}) {
        const std::string text = head + offset + "\n%%EOF\n";
        const CosDocument document = CosDocument::open(Bytes(text.begin(), text.end()));
        try {
            (void)PdfWriter::appendIncremental(
                document, [](IncrementalUpdate& update) { update.add(CosObject::integer(5)); }, fixedClock(1));
            ADD_FAILURE() << offset << ": no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(),
                      "the cross-reference table is damaged; an incremental update would point into guessed offsets")
                << offset;
        }
    }
}

TEST(PdfIncrementalUpdateTest, NewObjectsOfAnEncryptedFileAreEncrypted) {
    if (!testing::haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf not installed";
    }
    writer_testing::ScratchDir dir;
    const auto plain = dir.path() / "plain.pdf";
    writer_testing::writeBytesTo(plain, smallDocument().bytes());
    struct Case {
        const char* name;
        const char* encryption;
    };
    const Case cases[] = {{"RC4 128", "128 --use-aes=n"}, {"AES 128", "128 --use-aes=y"}, {"AES 256", "256"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto locked = dir.path() / "locked.pdf";
        const auto touched = dir.path() / "touched.pdf";
        ASSERT_TRUE(testing::runCommand("qpdf --allow-weak-crypto --encrypt user owner " + std::string(c.encryption) + " -- " +
                                        plain.string() + " " + locked.string()));
        const CosDocument document = CosDocument::open(testing::readFileBytes(locked.string()), "user");
        const Bytes out = PdfWriter::appendIncremental(
            document, [&](IncrementalUpdate& update) { noteAndTitle(document, update); }, fixedClock(3));
        // The plaintext title must not appear in the appended bytes.
        EXPECT_FALSE(contains(out, "New title"));
        writer_testing::writeBytesTo(touched, out);
        EXPECT_TRUE(testing::runCommand("qpdf --check --password=user " + touched.string()));
        const CosDocument reread = CosDocument::open(out, "user");
        EXPECT_EQ(reread.resolveDict(*reread.trailer().get("Info"))->get("Title")->asString().latin1Text(),
                  "New title");
        EXPECT_EQ(reread.resolveDict(*reread.catalog().get("Note"))->get("Note")->asString().latin1Text(),
                  "appended");
    }
}

}  // namespace
}  // namespace quorvel::pdf
