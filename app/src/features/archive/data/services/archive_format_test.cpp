#include "features/archive/data/services/archive_format.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "features/archive/data/services/archive_test_support.h"

namespace quorvel::archive {
namespace {

TEST(ArchiveFormatTest, DetectsFromTheEnding) {
    struct Row {
        const char* name;
        std::optional<ArchiveFormat> detect;
        std::optional<ArchiveFormat> forReading;
    };
    const std::vector<Row> rows = {
        {"photos.ZIP", ArchiveFormat::zip, ArchiveFormat::zip},
        {"Backup.TGZ", ArchiveFormat::tarGz, ArchiveFormat::tarGz},
        {"data.tar.gz", ArchiveFormat::tarGz, ArchiveFormat::tarGz},
        {"x.tar", ArchiveFormat::tar, ArchiveFormat::tar},
        {"notes.gz", ArchiveFormat::gzip, ArchiveFormat::gzip},
        {".zip", ArchiveFormat::zip, ArchiveFormat::zip},
        {"pack.7z", std::nullopt, ArchiveFormat::sevenZip},
        {"old.RAR", std::nullopt, ArchiveFormat::rar},
        {"readme.txt", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(detectArchiveFormat(row.name), row.detect) << row.name;
        EXPECT_EQ(detectArchiveFormatForReading(row.name), row.forReading) << row.name;
    }
    for (const auto format : {ArchiveFormat::zip, ArchiveFormat::tar, ArchiveFormat::tarGz, ArchiveFormat::gzip}) {
        EXPECT_EQ(detectArchiveFormat("a" + std::string(archiveFormatExtension(format))), format);
    }
}

TEST(ArchiveFormatTest, StemKeepsCase) {
    EXPECT_EQ(archiveStemOf("Report.TAR.GZ"), "Report");
    EXPECT_EQ(archiveStemOf("Archive.Tar.Gz"), "Archive");
    EXPECT_EQ(archiveStemOf("notes.txt.gz"), "notes.txt");
    EXPECT_EQ(archiveStemOf(".zip"), ".zip");
    EXPECT_EQ(archiveStemOf(".tgz"), ".tgz");
    EXPECT_EQ(archiveStemOf("pack.7z"), "pack");
    EXPECT_EQ(archiveStemOf("plain"), "plain");
}

TEST(ArchiveFormatTest, FreeSiblingPathNumbersWithoutBrackets) {
    testing::TempFolder folder;
    const std::string base = folder.path().string();
    EXPECT_EQ(freeSiblingPath(base, "photos", ".zip"), base + "/photos.zip");
    std::filesystem::create_directory(folder.path() / "photos.zip");
    EXPECT_EQ(freeSiblingPath(base, "photos", ".zip"), base + "/photos 2.zip");
    std::filesystem::create_symlink(folder.path() / "missing", folder.path() / "photos 2.zip");
    EXPECT_EQ(freeSiblingPath(base, "photos", ".zip"), base + "/photos 3.zip");
    testing::writeFile(folder.path() / "photos", {});
    EXPECT_EQ(freeSiblingPath(base, "photos", ""), base + "/photos 2");
}

}  // namespace
}  // namespace quorvel::archive
