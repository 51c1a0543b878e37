#include "core/file_marks/internet_mark.h"

#include <string>

#include <gtest/gtest.h>

#include "core/file_types/file_test_support.h"

namespace quorvel::file_marks {
namespace {

namespace fs = std::filesystem;
using file_types::testing::TempFolder;
using file_types::testing::writeFile;

TEST(InternetMarkTest, ZoneLines) {
    struct Row {
        std::string text;
        bool zone;
    };
    const Row rows[] = {
        {std::string(kDefaultZoneIdentifier), true},
        {"zoneid = 2", true},
        {"[ZoneTransfer]\nZoneId\t=\u00A034", true},
        {"ZoneId=", false},
        {"ZoneId=x3", false},
        {"[ZoneTransfer]\r\nReferrerUrl=https://x/\r\n", false},
        {"Zone Id=3", false},
        {"", false},
        {"ZoneId=3\xFF", false},  // not UTF-8: unreadable as text
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(hasZoneLine(row.text), row.zone);
    }
}

struct MarksFixture : ::testing::Test {
    TempFolder folder;
    FakeExtendedAttributes attributes;
    InternetMarks marks{attributes};

    std::optional<std::string> markOf(const fs::path& path) { return attributes.read(path, kZoneAttribute); }

    fs::path file(const fs::path& relative) {
        const fs::path path = folder / relative.string();
        fs::create_directories(path.parent_path());
        writeFile(path, "x");
        return path;
    }
};

TEST_F(MarksFixture, MarkAndReadBack) {
    const fs::path f = file("a.txt");
    EXPECT_EQ(marks.readZoneIdentifier(f), std::nullopt);
    EXPECT_EQ(marks.markFromInternet(f), MarkResult::marked);
    EXPECT_EQ(markOf(f), std::string(kDefaultZoneIdentifier));
    EXPECT_EQ(std::string(kDefaultZoneIdentifier).size(), 26U);
    EXPECT_EQ(marks.readZoneIdentifier(f), std::string(kDefaultZoneIdentifier));
    attributes.put(f, kZoneAttribute, "[ZoneTransfer]\r\nHostUrl=x\r\n");
    EXPECT_EQ(marks.readZoneIdentifier(f), std::nullopt) << "a mark without a zone line is none";
    attributes.setWriteAnswer(AttributeWrite::unsupported);
    EXPECT_EQ(marks.markFromInternet(f), MarkResult::unsupported);
}

TEST_F(MarksFixture, AMarkedArchivePassesItsWholeMarkToEveryFile) {
    const fs::path archive = file("download.zip");
    const std::string archiveMark = "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=https://example.com/\r\n";
    attributes.put(archive, kZoneAttribute, archiveMark);
    const fs::path out = folder / "out";
    const fs::path text = file("out/readme.txt");
    const fs::path nested = file("out/sub/deeper/setup.exe");
    const fs::path foreign = file("out/setup.exe:Zone.Identifier");
    fs::create_symlink(text, out / "link.txt");
    const ExtractedMarking report = marks.markExtractedFromArchive(archive, false, out);
    EXPECT_EQ(report, (ExtractedMarking{2, false, false}));
    EXPECT_EQ(markOf(text), archiveMark);
    EXPECT_EQ(markOf(nested), archiveMark);
    EXPECT_EQ(markOf(foreign), std::nullopt);
    EXPECT_EQ(markOf(out / "link.txt"), std::nullopt);
}

TEST_F(MarksFixture, AnUnmarkedArchiveMarksProgramsOrEverything) {
    const fs::path archive = file("local.zip");
    attributes.put(archive, kZoneAttribute, "no zone here");
    const fs::path installer = file("out/setup.exe");
    const fs::path text = file("out/notes.txt");
    EXPECT_EQ(marks.markExtractedFromArchive(archive, false, folder / "out").filesMarked, 1U);
    EXPECT_EQ(markOf(installer), std::string(kDefaultZoneIdentifier));
    EXPECT_EQ(markOf(text), std::nullopt);

    EXPECT_EQ(marks.markExtractedFromArchive(archive, true, folder / "out").filesMarked, 2U);
    EXPECT_EQ(markOf(text), std::string(kDefaultZoneIdentifier));
}

TEST_F(MarksFixture, ASingleFileDestinationIsMarkedLikeOneExtractedFile) {
    const fs::path archive = file("data.gz");
    attributes.put(archive, kZoneAttribute, std::string(kDefaultZoneIdentifier));
    const fs::path single = file("data");
    EXPECT_EQ(marks.markExtractedFromArchive(archive, false, single).filesMarked, 1U);
    EXPECT_EQ(markOf(single), std::string(kDefaultZoneIdentifier));
    EXPECT_EQ(marks.markExtractedFromArchive(archive, false, folder / "nothing-here"), ExtractedMarking{});
}

TEST_F(MarksFixture, StopsAtTheFirstFailureAndKeepsEarlierMarks) {
    const fs::path archive = file("a.zip");
    for (int i = 0; i < 5; ++i) {
        file("out/f" + std::to_string(i) + ".exe");
    }
    attributes.setWriteAnswer(AttributeWrite::failed, 2);
    EXPECT_EQ(marks.markExtractedFromArchive(archive, true, folder / "out"), (ExtractedMarking{2, false, true}));
    attributes.setWriteAnswer(AttributeWrite::unsupported, 0);
    EXPECT_EQ(marks.markExtractedFromArchive(archive, true, folder / "out"), (ExtractedMarking{0, true, false}));
}

TEST(InternetMarkHostTest, RealExtendedAttributes) {
    const TempFolder folder;
    const fs::path f = folder / "attachment.pdf";
    writeFile(f, "%PDF");
    InternetMarks& marks = InternetMarks::host();
    const MarkResult result = marks.markFromInternet(f);
    if (result == MarkResult::unsupported) {
        GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
    }
    ASSERT_EQ(result, MarkResult::marked);
    EXPECT_EQ(marks.readZoneIdentifier(f), std::string(kDefaultZoneIdentifier));
    EXPECT_EQ(marks.markFromInternet(f, "ZoneId=4"), MarkResult::marked);
    EXPECT_EQ(marks.readZoneIdentifier(f), "ZoneId=4") << "the whole mark is replaced";
    EXPECT_EQ(marks.markFromInternet(folder / "gone.pdf"), MarkResult::failed);
    EXPECT_EQ(marks.readZoneIdentifier(folder / "gone.pdf"), std::nullopt);
    // /proc keeps no user attributes: the host says unsupported or refuses, never throws.
    EXPECT_NE(marks.markFromInternet("/proc/self/status"), MarkResult::marked);
}

}  // namespace
}  // namespace quorvel::file_marks
