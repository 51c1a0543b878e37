#include "features/documents/data/ole2_word_text.h"

#include <gtest/gtest.h>

#include "features/documents/data/compound_file_reader.h"
#include "features/documents/data/compound_file_test_writer.h"
#include "features/documents/data/ole2_text_extraction.h"

namespace quorvel::documents {
namespace {

using testing::buildWordDocument;
using testing::WordLayout;
using testing::WordPiece;

TEST(Ole2WordText, ReadsTheTableStreamTheFlagsName) {
    for (const bool tableOne : {true, false}) {
        const std::string doc = buildWordDocument({{u"Hello world\r"}}, {.tableOne = tableOne});
        EXPECT_EQ(extractOle2WordText(doc), u"Hello world") << "1Table " << tableOne;
    }
}

TEST(Ole2WordText, CompressedPieceAt0x40001000ReadsFromByte0x800) {
    const std::string doc = buildWordDocument({{u"Plain bytes", true}, {u" and wide", false}}, {.withPrc = true});
    EXPECT_EQ(extractOle2WordText(doc), u"Plain bytes and wide");
}

TEST(Ole2WordText, HyperlinkFieldInReadingAndPlainMode) {
    const std::u16string text = u"See \x13 HYPERLINK \"https://example.com\" \x14the site\x15 now\r";
    const std::string doc = buildWordDocument({{text}});
    EXPECT_EQ(extractOle2WordText(doc, true), u"See the site now");
    EXPECT_EQ(extractOle2WordText(doc), u"See  HYPERLINK \"https://example.com\" the site now");
    EXPECT_EQ(legacyWordText(doc), "See the site now");
}

TEST(Ole2WordText, TableCellsInReadingAndPlainMode) {
    const std::string doc = buildWordDocument({{u"A\x07" u"B\x07\x07" u"C\x07" u"D\x07\x07"}});
    EXPECT_EQ(extractOle2WordText(doc, true), u"A\tB\nC\tD");
    EXPECT_EQ(extractOle2WordText(doc), u"ABCD");
}

TEST(Ole2WordText, CcpTextCutsTheText) {
    const std::string doc = buildWordDocument({{u"Main text"}, {u"FOOTNOTE"}}, {.ccpText = 9});
    EXPECT_EQ(extractOle2WordText(doc), u"Main text");
    EXPECT_EQ(extractOle2WordText(doc, true), u"Main text");
}

TEST(Ole2WordText, SurrogatesArePairedOnlyInReadingMode) {
    const std::u16string text = u"a\xD83D\xDE00 b\xDC00";
    const std::string doc = buildWordDocument({{text}});
    EXPECT_EQ(extractOle2WordText(doc, true), u"a\xD83D\xDE00 b\xFFFD");
    EXPECT_EQ(extractOle2WordText(doc), u"a\xFFFD\xFFFD b\xFFFD");
}

TEST(Ole2WordText, PlainModeNormalisesLineBreaks) {
    const std::string doc = buildWordDocument({{u"\r\none\r\n\r\r\r\x0Ctwo\x01\r"}});
    EXPECT_EQ(extractOle2WordText(doc), u"one\n\ntwo");
}

std::string shortFib() {
    std::string word(100, '\0');
    testing::putU16(word, 0, 0xA5EC);
    testing::putU16(word, 32, 40);
    return testing::buildCompoundFile({{u"WordDocument", word}});
}

// A valid WordDocument stream whose table stream is not in the file.
std::string tableless() {
    const auto reader = CompoundFileReader::open(buildWordDocument({{u"text"}}));
    return *reader->readStream(u"WordDocument");
}

TEST(Ole2WordText, StructuralProblemsGiveAbsent) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"wrong identifier", buildWordDocument({{u"text"}}, {.ident = 0x1234})},
        {"encrypted", buildWordDocument({{u"text"}}, {.encrypted = true})},
        {"not a compound file", std::string(4096, 'x')},
        {"no WordDocument stream", testing::buildCompoundFile({{u"Other", std::string(200, 'a')}})},
        {"zeroed FIB", testing::buildCompoundFile({{u"WordDocument", std::string(200, '\0')}})},
        {"short FIB", shortFib()},
        {"table stream missing", testing::buildCompoundFile({{u"WordDocument", tableless()}})},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(extractOle2WordText(row.bytes), std::nullopt) << row.name;
        EXPECT_EQ(legacyWordText(row.bytes), std::nullopt) << row.name;
    }
}

TEST(Ole2WordText, ReadableTextResolvesNestedFields) {
    // An outer field whose result holds an inner field: only results survive.
    EXPECT_EQ(readableWordText(u"x\x13 A \x13 B \x14inner\x15 \x14outer \x13 C \x14in2\x15\x15y"), u"xouter in2y");
    // Unbalanced marks: a separator or end with no open field is ignored.
    EXPECT_EQ(readableWordText(u"\x14\x15" u"a\x0B" u"b\x0C" u"c\x01"), u"a\nb\nc");
}

}  // namespace
}  // namespace quorvel::documents
