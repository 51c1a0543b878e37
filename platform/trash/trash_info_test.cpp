#include "trash/trash_info.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::trash {
namespace {

TEST(TrashInfoTest, PathIsPercentEncodedExceptUnreservedCharactersAndSlashes) {
    EXPECT_EQ(trashInfoPathValue("/home/ann/Ünï file%.txt"), "/home/ann/%C3%9Cn%C3%AF%20file%25.txt");
    EXPECT_EQ(trashInfoPathValue("a-b_c.d~e/F9"), "a-b_c.d~e/F9");
    EXPECT_EQ(trashInfoPathValue("line\nbreak#?&="), "line%0Abreak%23%3F%26%3D");
}

TEST(TrashInfoTest, FileNamesTheDeletionInLocalTime) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 9;
    local.tm_hour = 7;
    local.tm_min = 5;
    local.tm_sec = 3;
    EXPECT_EQ(trashInfoText("/tmp/a b", local), "[Trash Info]\nPath=/tmp/a%20b\nDeletionDate=2024-02-09T07:05:03\n");
}

TEST(TrashInfoTest, EntryNamesNumberAndFitTheInfoFileName) {
    EXPECT_EQ(trashEntryName("report.pdf", 1), "report.pdf");
    EXPECT_EQ(trashEntryName("report.pdf", 2), "report.pdf.2");
    EXPECT_EQ(trashEntryName("report.pdf", 13), "report.pdf.13");

    const std::string longName(250, 'a');
    EXPECT_EQ(trashEntryName(longName, 1), std::string(245, 'a'));
    EXPECT_EQ(trashEntryName(longName, 2), std::string(243, 'a') + ".2");

    // "é" is two bytes: the cut never splits it.
    std::string accented(244, 'a');
    accented += "é";
    EXPECT_EQ(trashEntryName(accented, 1), std::string(244, 'a'));
}

}  // namespace
}  // namespace quorvel::trash
