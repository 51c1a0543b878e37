#include "features/documents/data/ole2_text_extraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "features/documents/data/compound_file_test_writer.h"
#include "features/documents/data/plain_text_extraction.h"

namespace quorvel::documents {
namespace {

using testing::biffRecord;
using testing::buildCompoundFile;
using testing::buildWordDocument;

TEST(Ole2TextExtraction, WordFirstThenWorkbookThenPrintableRuns) {
    EXPECT_EQ(extractOleText(buildWordDocument({{u"Caf\u00e9 notes\r"}})), "Caf\xC3\xA9 notes");

    const std::string workbook = biffRecord(0x0204, testing::labelBody(u"Quarterly figures"));
    EXPECT_EQ(extractOleText(buildCompoundFile({{u"Workbook", biffRecord(0x0809, std::string(16, '\0')) + workbook}})),
              "Quarterly figures");

    // An encrypted Word document gives nothing structured; the runs of its bytes remain.
    const std::string encrypted =
        buildWordDocument({{u"Secret stuff that is encrypted", true}}, {.encrypted = true});
    EXPECT_EQ(extractOleText(encrypted), "Secret stuff that is encrypted");
}

TEST(Ole2TextExtraction, FallbackScrapesLongRunsTheFilterKeeps) {
    std::string bytes = "\xD0\xCF\x11\xE0";
    bytes += std::string(3, '\0') + "A run of text long enough to keep" + '\x01';
    bytes += "short run" + std::string(1, '\0');
    bytes += std::string(30, '=') + '\x02';
    bytes += "word/document.xml_and_more_stuff.xml" + std::string(1, '\x7f');
    bytes += "Price in euros: \x80 twenty five";
    bytes.resize(511, ' ');
    // Too short for a compound file: both readers give nothing, the runs remain.
    EXPECT_EQ(extractOleText(bytes), "A run of text long enough to keep\nPrice in euros: \xE2\x82\xAC twenty five");
}

TEST(Ole2TextExtraction, FallbackRunsKeepTabsAndLineBreaks) {
    EXPECT_EQ(extractOleTextFallback(std::string("\x01 first line\tof the run\r\nsecond\x03", 36)),
              "first line\tof the run\r\nsecond");
    EXPECT_EQ(extractOleTextFallback(std::string(100, '\0')), std::nullopt);
    EXPECT_EQ(extractOleTextFallback(""), std::nullopt);
}

TEST(Ole2TextExtraction, SignatureWithoutUsableStreamsYieldsItsRuns) {
    std::string file = buildCompoundFile({{u"Unrelated", std::string("\x01The quick brown fox jumps over it\x01", 35)}});
    // Runs of the allocation table's 0xFF bytes read as letters (y with diaeresis) and stay too.
    const auto text = extractOleText(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->ends_with("\nThe quick brown fox jumps over it"));
}

// A .doc written by LibreOffice, when it is installed.
TEST(Ole2TextExtraction, ReadsADocumentWrittenByLibreOffice) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    const auto folder = std::filesystem::temp_directory_path() / ("quorvel_ole2_doc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream text(folder / "sample.txt");
        text << "First paragraph of the sample\nSecond paragraph here\n";
    }
    const std::string command = "cd '" + folder.string() +
                                "' && soffice --headless --convert-to doc:\"MS Word 97\" sample.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(folder / "sample.doc", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(extractOleText(bytes), "First paragraph of the sample\nSecond paragraph here");
    EXPECT_EQ(legacyWordText(bytes), "First paragraph of the sample\nSecond paragraph here");
}

}  // namespace
}  // namespace quorvel::documents
