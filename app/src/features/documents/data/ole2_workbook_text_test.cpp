#include "features/documents/data/ole2_workbook_text.h"

#include <gtest/gtest.h>

#include "features/documents/data/compound_file_test_writer.h"

namespace quorvel::documents {
namespace {

using testing::biffRecord;
using testing::biffString;
using testing::buildCompoundFile;
using testing::labelBody;
using testing::labelSstBody;
using testing::sstRecordBody;

constexpr std::uint32_t kBof = 0x0809;
constexpr std::uint32_t kSst = 0x00FC;
constexpr std::uint32_t kContinue = 0x003C;
constexpr std::uint32_t kLabel = 0x0204;
constexpr std::uint32_t kLabelSst = 0x00FD;
constexpr std::uint32_t kNumber = 0x0203;

std::string workbook(const std::string& records, std::u16string name = u"Workbook") {
    return buildCompoundFile({{std::move(name), biffRecord(kBof, std::string(16, '\0')) + records}});
}

TEST(Ole2WorkbookText, SharedStringsInTableOrderWhateverTheCells) {
    std::string records = biffRecord(kSst, sstRecordBody({u"Alpha", u"  ", u"Beta", u"Gamma"}, 40));
    for (int k = 0; k < 30; ++k) {
        records += biffRecord(kLabelSst, labelSstBody(k % 4));
        records += biffRecord(kNumber, std::string(14, '7'));
    }
    EXPECT_EQ(extractOle2XlsText(workbook(records)), u"Alpha\nBeta\nGamma");
}

TEST(Ole2WorkbookText, LabelsInRecordOrderFromTheOldBookStream) {
    const std::string records = biffRecord(kLabel, labelBody(u"First")) + biffRecord(kLabel, labelBody(u"   ")) +
                                biffRecord(kLabel, labelBody(u" Second "));
    EXPECT_EQ(extractOle2XlsText(workbook(records, u"Book")), u"First\n Second");
}

TEST(Ole2WorkbookText, StringsContinueAcrossContinueRecords) {
    // The SST body is cut in the middle of its second string; BIFF8 repeats an option byte at the
    // start of the CONTINUE body, which reads as a character.
    const std::string body = sstRecordBody({u"one", u"twothree"}, 2);
    const std::size_t cut = 8 + 6 + 3 + 3;  // counts, "one", header of the second and "two"
    std::string records = biffRecord(kSst, body.substr(0, cut));
    records += biffRecord(kContinue, std::string(1, '\0') + body.substr(cut));
    const auto text = extractOle2XlsText(workbook(records));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, std::u16string(u"one\ntwo") + u'\0' + u"thre");
}

TEST(Ole2WorkbookText, NoStringsOrNoStreamIsAbsent) {
    EXPECT_EQ(extractOle2XlsText(workbook(biffRecord(kNumber, std::string(14, '1')))), std::nullopt);
    EXPECT_EQ(extractOle2XlsText(buildCompoundFile({{u"Other", std::string(100, 'x')}})), std::nullopt);
    EXPECT_EQ(extractOle2XlsText(buildCompoundFile({{u"Workbook", std::string(19, 'x')}})), std::nullopt);
    // A record running past the stream ends the walk.
    std::string truncated = biffRecord(kLabel, labelBody(u"Kept"));
    truncated += biffRecord(kLabel, labelBody(u"Lost")).substr(0, 8);
    EXPECT_EQ(extractOle2XlsText(workbook(truncated)), u"Kept");
}

TEST(Ole2WorkbookText, Biff8StringHeaderFlagsAndCuts) {
    struct Case {
        const char* name;
        std::string data;
        std::optional<std::u16string> text;
        std::uint64_t next;
    };
    std::string rich;
    testing::appendU16(rich, 2);
    rich.push_back('\x08');
    testing::appendU16(rich, 3);
    rich += "hi";
    std::string extended;
    testing::appendU16(extended, 1);
    extended.push_back('\x0C');
    testing::appendU16(extended, 1);
    testing::appendU32(extended, 10);
    extended += "z";
    const Case cases[] = {
        {"compressed", biffString(u"abc"), u"abc", 6},
        {"wide", biffString(u"\u00e9\u4e2d", true), u"\u00e9\u4e2d", 7},
        {"windows-1252 byte", biffString(u"\x80"), u"\u20AC", 4},
        {"rich runs add four bytes each", rich, u"hi", 7 + 12},
        {"extended data adds its length", extended, u"z", 10 + 4 + 10},
        {"cut at the end of the data", biffString(u"abcdef").substr(0, 6), u"abc", 6},
        {"wide cut keeps whole units", biffString(u"abc", true).substr(0, 8), u"ab", 8},
        {"header does not fit", std::string("\x01\x00", 2), std::nullopt, 0},
        {"rich header does not fit", std::string("\x01\x00\x08\x01", 4), std::nullopt, 0},
    };
    for (const auto& row : cases) {
        const auto read = readBiff8String(row.data, 0);
        ASSERT_EQ(read.has_value(), row.text.has_value()) << row.name;
        if (read.has_value()) {
            EXPECT_EQ(read->text, *row.text) << row.name;
            EXPECT_EQ(read->next, row.next) << row.name;
        }
    }
}

}  // namespace
}  // namespace quorvel::documents
