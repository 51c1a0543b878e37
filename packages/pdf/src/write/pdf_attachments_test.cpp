#include "write/pdf_attachments.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cos/cos_filters.h"
#include "cos/cos_fixture_test_support.h"
#include "security/protect_test_support.h"

namespace quorvel::pdf {
namespace {

std::string flate(const std::string& text) {
    const CosStream stream = makeStream(Bytes(text.begin(), text.end()));
    EXPECT_TRUE(stream.dict().get("Filter") != nullptr) << "fixture text too short to compress";
    return std::string(stream.data().begin(), stream.data().end());
}

// A one-page document whose catalog has `catalogEntries`, plus objects and streams.
Bytes documentWith(const std::string& catalogEntries, const std::map<std::uint32_t, std::string>& objects = {},
                   const std::map<std::uint32_t, std::pair<std::string, std::string>>& streams = {}) {
    testing::PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    for (const auto& [number, body] : objects) {
        pdf.object(number, body);
    }
    for (const auto& [number, stream] : streams) {
        pdf.stream(number, stream.first, stream.second);
    }
    pdf.classicXref("/Root 1 0 R");
    return pdf.bytes();
}

std::vector<std::string> described(const std::vector<PdfAttachment>& attachments) {
    std::vector<std::string> out;
    for (const auto& attachment : attachments) {
        out.push_back(attachment.name + "=" + std::string(attachment.data.begin(), attachment.data.end()));
    }
    return out;
}

TEST(PdfAttachmentsTest, ListsTheEmbeddedFilesTree) {
    const std::string longText(200, 'z');
    struct Row {
        const char* name;
        std::string catalog;
        std::map<std::uint32_t, std::string> objects;
        std::vector<std::string> expected;
    };
    const std::map<std::uint32_t, std::pair<std::string, std::string>> streams = {
        {20, {"/Type /EmbeddedFile", "plain data"}},
        {21, {"/Type /EmbeddedFile /Filter /FlateDecode", flate(longText)}},
        {22, {"/Filter /FlateDecode", "this is not zlib data"}},
        {23, {"", "second stream"}},
    };
    const std::vector<Row> rows = {
        {"no Names", "", {}, {}},
        {"Names without EmbeddedFiles", "/Names << /Dests << /Names [] >> >>", {}, {}},
        {"UTF-16 UF wins over F",
         "/Names << /EmbeddedFiles << /Names [(key) << /F (resume.pdf) /UF <FEFF0072006500730075006D00E9002E0070006400"
         "66> /EF << /F 20 0 R >> >>] >> >>",
         {},
         {"resum\xC3\xA9.pdf=plain data"}},
        {"F name", "/Names << /EmbeddedFiles << /Names [(key) << /F (f.txt) /EF << /F 20 0 R >> >>] >> >>", {},
         {"f.txt=plain data"}},
        {"tree key when unnamed", "/Names << /EmbeddedFiles << /Names [(the key) << /EF << /F 20 0 R >> >>] >> >>", {},
         {"the key=plain data"}},
        {"UF stream preferred", "/Names << /EmbeddedFiles << /Names [(k) << /EF << /F 20 0 R /UF 23 0 R >> >>] >> >>",
         {}, {"k=second stream"}},
        {"flate decoded and broken one skipped",
         "/Names << /EmbeddedFiles << /Names [(a) << /EF << /F 22 0 R >> >> (b) << /EF << /F 21 0 R >> >>] >> >>",
         {},
         {"b=" + longText}},
        {"malformed entries skipped",
         "/Names 10 0 R",
         {{10, "<< /EmbeddedFiles << /Kids [11 0 R 11 0 R] >> >>"},
          {11, "<< /Names [(num) 5 (noef) << /F (x) >> (dictef) << /EF << /F << /A 1 >> >> >> (ok) 12 0 R] >>"},
          {12, "<< /Type /Filespec /F 13 0 R /EF << /F 23 0 R >> >>"},
          {13, "(indirect.txt)"}},
         {"indirect.txt=second stream"}},
    };
    for (const Row& row : rows) {
        const auto document = PdfEditDocument::open(documentWith(row.catalog, row.objects, streams));
        EXPECT_EQ(described(PdfAttachments::read(document)), row.expected) << row.name;
    }
}

TEST(PdfAttachmentsTest, TextFormCountsTheBytes) {
    EXPECT_EQ((PdfAttachment{"a.txt", Bytes(12, 'x')}).toString(), "PdfAttachment(a.txt, 12 bytes)");
}

// Files qpdf attaches come back with the names and bytes pdfdetach reports.
TEST(PdfAttachmentsTest, MatchesQpdfAndPdfdetach) {
    if (!testing::haveTool("qpdf") || !testing::haveTool("pdfdetach")) {
        GTEST_SKIP() << "qpdf or pdfdetach not installed";
    }
    const testing::ScratchDir dir;
    Bytes binary;
    for (int k = 0; k < 3000; ++k) {
        binary.push_back(static_cast<std::uint8_t>((k * 131) ^ (k >> 3)));
    }
    const std::string text = "attached text\nwith two lines\n";
    testing::writeBytesTo(dir.file("data.bin"), binary);
    testing::writeBytesTo(dir.file("notes.txt"), Bytes(text.begin(), text.end()));
    testing::writeBytesTo(dir.file("in.pdf"), documentWith(""));
    const std::string out = dir.file("out.pdf");
    ASSERT_EQ(testing::runTool("qpdf '" + dir.file("in.pdf") + "' --add-attachment '" + dir.file("data.bin") +
                               "' -- --add-attachment '" + dir.file("notes.txt") + "' -- '" + out + "'")
                  .status,
              0);

    const auto attachments = PdfAttachments::read(PdfEditDocument::open(testing::readFileBytes(out)));
    ASSERT_EQ(attachments.size(), 2U);
    std::map<std::string, Bytes> ours;
    std::string listed;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        ours[attachments[i].name] = attachments[i].data;
        listed += std::to_string(i + 1) + ": " + attachments[i].name + "\n";
    }
    EXPECT_EQ(ours["data.bin"], binary);
    EXPECT_EQ(ours["notes.txt"], Bytes(text.begin(), text.end()));

    const auto list = testing::runTool("pdfdetach -list '" + out + "'");
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(list.output, "2 embedded files\n" + listed);

    std::filesystem::create_directories(dir.path() / "saved");
    ASSERT_EQ(testing::runTool("pdfdetach -saveall -o '" + dir.file("saved") + "' '" + out + "'").status, 0);
    for (const auto& attachment : attachments) {
        EXPECT_EQ(testing::readFileBytes((dir.path() / "saved" / attachment.name).string()), attachment.data)
            << attachment.name;
    }
}

}  // namespace
}  // namespace quorvel::pdf
