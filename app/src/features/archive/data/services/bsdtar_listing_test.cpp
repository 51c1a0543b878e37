#include "features/archive/data/services/bsdtar_listing.h"

#include <ctime>

#include <gtest/gtest.h>

namespace quorvel::archive {
namespace {

std::chrono::system_clock::time_point localAt(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

TEST(BsdtarToolTest, ParsesVersionsAndFormats) {
    const auto modern = BsdtarTool::parseVersion("/t", "bsdtar 3.6.2 - libarchive 3.6.2 zlib/1.2.13 liblzma/5.4.1");
    ASSERT_TRUE(modern);
    EXPECT_EQ((std::tuple{modern->major, modern->minor, modern->patch, modern->hasLzma}), (std::tuple{3, 6, 2, true}));
    EXPECT_TRUE(modern->reads(ArchiveFormat::sevenZip));
    EXPECT_TRUE(modern->reads(ArchiveFormat::rar));
    EXPECT_FALSE(modern->reads(ArchiveFormat::zip));

    const auto old = BsdtarTool::parseVersion("/t", "bsdtar 3.3.2 - libarchive 3.3.2 zlib/1.2.11");
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->reads(ArchiveFormat::sevenZip));
    EXPECT_FALSE(old->reads(ArchiveFormat::rar));

    const auto twoNumbers = BsdtarTool::parseVersion("/t", "bsdtar - libarchive 3.5");
    ASSERT_TRUE(twoNumbers);
    EXPECT_EQ(twoNumbers->patch, 0);
    EXPECT_EQ(twoNumbers->minor, 5);

    EXPECT_FALSE(BsdtarTool::parseVersion("/t", "tar (GNU tar) 1.34 libarchive 3.6.2"));
}

TEST(BsdtarListingTest, UnescapesNames) {
    struct Row {
        std::string in;
        std::string out;
    };
    const std::vector<Row> rows = {
        {"plain", "plain"},        {"a\\040b", "a b"},      {"\\101", "A"},
        {"tab\\there", "tab\there"}, {"back\\\\slash", "back\\slash"}, {"odd\\q", "odd\\q"},
        {"end\\", "end\\"},        {"short\\12", "short\\12"}, {"\\303\\251", "\u00e9"},
        {"\\777", "\xef\xbf\xbd"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(unescapeBsdtarName(row.in), row.out) << row.in;
    }
}

TEST(BsdtarListingTest, ProblemsFromErrorText) {
    struct Row {
        const char* text;
        ArchiveProblem problem;
    };
    const std::vector<Row> rows = {
        {"bsdtar: Passphrase required for this entry", ArchiveProblem::passwordProtected},
        {"Encrypted file is unsupported", ArchiveProblem::passwordProtected},
        {"Pathname cannot be converted from UTF-16LE", ArchiveProblem::toolCannotRead},
        {"Unsupported compression method", ArchiveProblem::unsupportedMethod},
        {"Can't create 'x': Permission denied", ArchiveProblem::io},
        {"Truncated input file", ArchiveProblem::corrupt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(problemFromBsdtarError(row.text), row.problem) << row.text;
    }
}

TEST(BsdtarListingTest, DatesWithAndWithoutYear) {
    const auto now = localAt(2024, 6, 15, 12);
    EXPECT_EQ(bsdtarListingDate("Jan", "5", "12:34", now), localAt(2024, 1, 5, 12, 34));
    EXPECT_EQ(bsdtarListingDate("jun", "16", "08:00", now), localAt(2024, 6, 16, 8));
    EXPECT_EQ(bsdtarListingDate("Jun", "17", "08:00", now), localAt(2023, 6, 17, 8));
    EXPECT_EQ(bsdtarListingDate("Mar", "3", "2019", now), localAt(2019, 3, 3));
    EXPECT_EQ(bsdtarListingDate("Foo", "3", "2019", now), std::nullopt);
    EXPECT_EQ(bsdtarListingDate("Mar", "x", "2019", now), std::nullopt);
}

TEST(BsdtarListingTest, ParsesVerboseLines) {
    const auto now = localAt(2024, 6, 15, 12);
    const std::string verbose =
        "drwxr-xr-x  0 0      0           0 Dec 17 22:37 dir/\n"
        "-rw-r--r--  0 user   group    1234 Jan  5 12:34 dir/a\\040b.txt\n"
        "lrwxrwxrwx  0 0      0           0 Dec 17  2020 link -> target\n"
        "hrw-r--r--  0 0      0           0 Dec 17  2020 hard link to dir/a b.txt\n"
        "crw-r--r--  0 0      0        4, 5 Dec 17  2020 dev\n"
        "not a listing line\n"
        "-rw-r--r--  0 0      0           3 Dec 17  2020 ../escape\n";
    const auto entries = parseBsdtarListing(verbose, "", now);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].path, "dir");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].path, "dir/a b.txt");
    EXPECT_EQ(entries[1].size, 1234);
    EXPECT_FALSE(entries[1].isLink);
    EXPECT_EQ(entries[1].modified, localAt(2024, 1, 5, 12, 34));
    EXPECT_EQ(entries[2].path, "link");
    EXPECT_TRUE(entries[2].isLink);
    EXPECT_EQ(entries[2].modified, localAt(2020, 12, 17));
    EXPECT_EQ(entries[3].path, "hard");
    EXPECT_TRUE(entries[3].isLink);
    EXPECT_EQ(entries[4].size, 0);
    EXPECT_TRUE(entries[4].isLink);
    EXPECT_TRUE(entries[5].unsafe);
    EXPECT_FALSE(entries[1].unsafe);
}

TEST(BsdtarListingTest, PlainListingGivesNamesWhenAligned) {
    const std::string verbose =
        "lrwxrwxrwx  0 0 0 0 Dec 17  2020 odd -> name -> target\n"
        "-rw-r--r--  0 0 0 5 Dec 17  2020 file link to other\n";
    const auto aligned = parseBsdtarListing(verbose, "odd -> name\nfile\n");
    ASSERT_EQ(aligned.size(), 2u);
    EXPECT_EQ(aligned[0].path, "odd -> name");
    EXPECT_EQ(aligned[1].path, "file");
    EXPECT_TRUE(aligned[1].isLink);
    const auto unaligned = parseBsdtarListing(verbose, "");
    EXPECT_EQ(unaligned[0].path, "odd");
}

}  // namespace
}  // namespace quorvel::archive
