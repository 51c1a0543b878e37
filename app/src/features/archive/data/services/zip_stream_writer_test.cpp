#include "features/archive/data/services/zip_stream_writer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "features/archive/data/services/archive_creation_test_support.h"
#include "features/archive/data/services/archive_records.h"
#include "zip/zip_archive.h"
#include "zip/zip_entry.h"

namespace quorvel::archive {
namespace {

using testing::FakeSources;
using testing::le16;
using testing::le32;
using testing::le64;
using testing::MemoryOutputFile;

ArchiveTime localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class ZipStreamWriterTest : public ::testing::Test {
protected:
    const std::vector<std::uint8_t>& write(const std::vector<CreationItem>& items,
                                           CompressionLevel level = CompressionLevel::balanced) {
        zip_stream_writer::writeZip(file, items, level, [] {}, sources.pump(),
                                    [this](std::int64_t n, const CreationItem* item) {
                                        bytesReported += n;
                                        entriesReported += item != nullptr ? 1 : 0;
                                    });
        return file.bytes();
    }

    // Offset of the end record (no comment is ever written).
    std::size_t endRecord() const { return file.bytes().size() - 22; }
    std::size_t centralStart() const { return le32(file.bytes(), endRecord() + 16); }

    MemoryOutputFile file;
    FakeSources sources;
    std::int64_t bytesReported = 0;
    int entriesReported = 0;
};

TEST_F(ZipStreamWriterTest, EmptyFolderIsStoredWithUnixFolderAttributes) {
    const auto& bytes = write({testing::folderItem("docs/")});
    EXPECT_EQ(le32(bytes, 0), 0x04034B50U);
    EXPECT_EQ(le16(bytes, 4), 20);
    EXPECT_EQ(le16(bytes, 6), 0x0800);
    EXPECT_EQ(le16(bytes, 8), 0);
    EXPECT_EQ(le32(bytes, 14), 0U);
    EXPECT_EQ(le32(bytes, 18), 0U);
    const std::size_t c = centralStart();
    EXPECT_EQ(le32(bytes, c), 0x02014B50U);
    EXPECT_EQ(le16(bytes, c + 4), 0x0314);
    EXPECT_EQ(le32(bytes, c + 38), (040755U << 16) | 0x10U);
    EXPECT_EQ(le16(bytes, endRecord() + 10), 1);
    EXPECT_EQ(entriesReported, 1);
}

TEST_F(ZipStreamWriterTest, MethodDependsOnLevelExtensionAndEmptiness) {
    struct Row {
        const char* label;
        CreationItem item;
        CompressionLevel level;
        std::uint16_t method;
    };
    const Row rows[] = {
        {"empty file at maximum", testing::fileItem("/s/a.txt", "a.txt", 0), CompressionLevel::maximum, 0},
        {"jpg at fast", testing::fileItem("/s/p.jpg", "p.jpg", 3), CompressionLevel::fast, 0},
        {"JPG at balanced", testing::fileItem("/s/P.JPG", "P.JPG", 3), CompressionLevel::balanced, 0},
        {"jpg at maximum", testing::fileItem("/s/p.jpg", "p.jpg", 3), CompressionLevel::maximum, 8},
        {"no extension", testing::fileItem("/s/notes", "notes", 3), CompressionLevel::fast, 8},
        {"leading dot only", testing::fileItem("/s/.jpg", ".jpg", 3), CompressionLevel::fast, 8},
        {"dot in folder only", testing::fileItem("/s/x.zip/readme", "readme", 3), CompressionLevel::fast, 8},
        {"folder at maximum", testing::folderItem("d/"), CompressionLevel::maximum, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(zip_stream_writer::methodFor(row.item, row.level), row.method) << row.label;
    }
}

TEST_F(ZipStreamWriterTest, RoundTripsThroughTheZipReader) {
    sources.files["/s/a.txt"] = std::string(5000, 'a') + "end";
    sources.files["/s/p.png"] = "not really a picture";
    sources.files["/s/empty"] = "";
    write({testing::folderItem("d/"), testing::fileItem("/s/a.txt", "d/a.txt", 5003),
           testing::fileItem("/s/p.png", "d/p.png", 20), testing::fileItem("/s/empty", "d/empty", 0)});
    auto archive = zip::decodeZip(file.bytes());
    ASSERT_EQ(archive.entries().size(), 4U);
    EXPECT_EQ(archive.entries()[1].name(), "d/a.txt");
    EXPECT_EQ(archive.entries()[1].method(), 8);
    const auto& a = archive.entries()[1].content();
    EXPECT_EQ(std::string(a.begin(), a.end()), sources.files["/s/a.txt"]);
    EXPECT_EQ(archive.entries()[2].method(), 0);
    const auto& p = archive.entries()[2].content();
    EXPECT_EQ(std::string(p.begin(), p.end()), "not really a picture");
    EXPECT_EQ(archive.entries()[3].size(), 0U);
    EXPECT_EQ(bytesReported, 5023);
    EXPECT_EQ(entriesReported, 4);
}

TEST_F(ZipStreamWriterTest, Zip64LocalHeaderFromCollectedSizeThreshold) {
    sources.files["/s/big.bin"] = "xyz";
    const auto& bytes = write({testing::fileItem("/s/big.bin", "big.bin", zip_stream_writer::kZip64EntryThreshold),
                               testing::fileItem("/s/big.bin", "small.bin",
                                                 zip_stream_writer::kZip64EntryThreshold - 1)},
                              CompressionLevel::maximum);
    EXPECT_EQ(le16(bytes, 4), 45);
    EXPECT_EQ(le32(bytes, 18), 0xFFFFFFFFU);
    EXPECT_EQ(le32(bytes, 22), 0xFFFFFFFFU);
    EXPECT_EQ(le16(bytes, 28), 20);
    const std::size_t extra = 30 + 7;
    EXPECT_EQ(le16(bytes, extra), 1);
    EXPECT_EQ(le16(bytes, extra + 2), 16);
    EXPECT_EQ(le64(bytes, extra + 4), 3U);  // real uncompressed count filled in
    const std::uint64_t compressed = le64(bytes, extra + 12);
    const std::size_t second = extra + 20 + compressed;
    EXPECT_EQ(le32(bytes, second), 0x04034B50U);
    EXPECT_EQ(le16(bytes, second + 4), 20);
    EXPECT_EQ(le16(bytes, second + 28), 0);
    EXPECT_EQ(le32(bytes, second + 22), 3U);
    const std::size_t c = centralStart();
    EXPECT_EQ(le16(bytes, c + 4), 0x032D);
    EXPECT_EQ(le16(bytes, c + 6), 45);
    EXPECT_EQ(le16(bytes, c + 30), 0);  // no value needs the central extra
}

TEST_F(ZipStreamWriterTest, Zip64EndRecordFrom65535Entries) {
    for (const std::size_t count : {std::size_t{65534}, std::size_t{65535}}) {
        MemoryOutputFile out;
        std::vector<CreationItem> items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            items.push_back(testing::folderItem(std::to_string(i) + "/"));
        }
        zip_stream_writer::writeZip(out, items, CompressionLevel::fast, [] {}, sources.pump(),
                                    [](std::int64_t, const CreationItem*) {});
        const auto& bytes = out.bytes();
        const std::size_t end = bytes.size() - 22;
        ASSERT_EQ(le32(bytes, end), 0x06054B50U);
        if (count == 65534) {
            EXPECT_EQ(le16(bytes, end + 8), 65534);
            EXPECT_NE(le32(bytes, end - 20), 0x07064B50U);
        } else {
            EXPECT_EQ(le16(bytes, end + 8), 0xFFFF);
            EXPECT_EQ(le16(bytes, end + 10), 0xFFFF);
            ASSERT_EQ(le32(bytes, end - 20), 0x07064B50U);
            const std::uint64_t zip64End = le64(bytes, end - 20 + 8);
            EXPECT_EQ(zip64End, end - 20 - 56);
            EXPECT_EQ(le32(bytes, zip64End), 0x06064B50U);
            EXPECT_EQ(le64(bytes, zip64End + 32), 65535U);
            EXPECT_EQ(le64(bytes, zip64End + 48), le32(bytes, end + 16));
        }
    }
}

TEST(ZipStreamWriterDosTime, ClampsOnlyTheYearAndHalvesSeconds) {
    struct Row {
        const char* label;
        ArchiveTime time;
        std::uint16_t date;
        std::uint16_t clock;
    };
    const Row rows[] = {
        {"before 1980", localTime(1975, 6, 15, 10, 20, 30), 0 * 512 + 6 * 32 + 15, 10 * 2048 + 20 * 32 + 15},
        {"after 2107", localTime(2150, 1, 2, 3, 4, 6), 127 * 512 + 1 * 32 + 2, 3 * 2048 + 4 * 32 + 3},
        {"odd seconds", localTime(2024, 3, 4, 5, 6, 7), 44 * 512 + 3 * 32 + 4, 5 * 2048 + 6 * 32 + 3},
    };
    for (const auto& row : rows) {
        const auto dos = zip_stream_writer::dosDateTime(row.time);
        EXPECT_EQ(dos.date, row.date) << row.label;
        EXPECT_EQ(dos.time, row.clock) << row.label;
    }
}

TEST_F(ZipStreamWriterTest, CancelBeforeSecondEntryStopsWriting) {
    int checks = 0;
    EXPECT_THROW(zip_stream_writer::writeZip(
                     file, {testing::folderItem("a/"), testing::folderItem("b/")}, CompressionLevel::fast,
                     [&checks] {
                         if (++checks == 2) {
                             throw ArchiveCancelled();
                         }
                     },
                     sources.pump(), [](std::int64_t, const CreationItem*) {}),
                 ArchiveCancelled);
    EXPECT_EQ(file.bytes().size(), 30U + 2U);
}

}  // namespace
}  // namespace quorvel::archive
