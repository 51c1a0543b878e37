#include "features/archive/data/services/tar_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "features/archive/data/services/archive_creation_test_support.h"
#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {
namespace {

using testing::FakeSources;
using testing::MemoryOutputFile;
using tar_writer::kBlockSize;

std::string field(const std::vector<std::uint8_t>& block, std::size_t offset, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(block.data()) + offset, length);
}

std::vector<std::uint8_t> asVector(const tar_writer::Block& block) { return {block.begin(), block.end()}; }

std::vector<std::uint8_t> headerBytes(const std::string& name, std::int64_t size) {
    MemoryOutputFile file;
    ArchiveOutput output(file, std::nullopt);
    tar_writer::writeHeader(output, 0644, ArchiveTime{}, name, size, '0');
    return file.bytes();
}

TEST(TarWriterAsciiTail, ReplacesEveryUtf16UnitOutsidePrintableAsciiAndKeepsTheTail) {
    struct Row {
        const char* label;
        std::string text;
        std::size_t max;
        std::string expected;
    };
    const Row rows[] = {
        {"plain", "report.pdf", 100, "report.pdf"},
        {"control", "a\tb\x7f", 100, "a_b_"},
        {"two-byte", "caf\xc3\xa9", 100, "caf_"},
        {"outside basic plane", "x\xf0\x9f\x98\x80y", 100, "x__y"},
        {"tail", "abcdef", 3, "def"},
        {"broken utf8", "a\xff" "b", 100, "a_b"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(tar_writer::asciiTail(row.text, row.max), row.expected) << row.label;
    }
}

TEST(TarWriterPaxRecord, LengthCountsItsOwnDigits) {
    EXPECT_EQ(tar_writer::paxRecord("mtime", "0"), "11 mtime=0\n");
    // Other bytes: blank + key(4) + '=' + value + LF.
    EXPECT_EQ(tar_writer::paxRecord("path", std::string(90, 'a')).size(), 99U);   // 97 other bytes
    EXPECT_EQ(tar_writer::paxRecord("path", std::string(91, 'a')).size(), 101U);  // 98 other bytes
    EXPECT_EQ(tar_writer::paxRecord("path", std::string(91, 'a')).substr(0, 4), "101 ");
}

TEST(TarWriterUstar, FolderBlockHasModeTypeMagicAndValidChecksum) {
    const auto block = asVector(tar_writer::ustarBlock(0755, ArchiveTime{} + std::chrono::seconds(8), "docs/", 0, '5'));
    EXPECT_EQ(field(block, 0, 6), std::string("docs/\0", 6));
    EXPECT_EQ(field(block, 100, 8), std::string("0000755\0", 8));
    EXPECT_EQ(field(block, 108, 8), std::string("0000000\0", 8));
    EXPECT_EQ(field(block, 124, 12), std::string("00000000000\0", 12));
    EXPECT_EQ(field(block, 136, 12), std::string("00000000010\0", 12));
    EXPECT_EQ(block[156], '5');
    EXPECT_EQ(field(block, 257, 8), std::string("ustar\0" "00", 8));
    unsigned sum = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        sum += (i >= 148 && i < 156) ? ' ' : block[i];
    }
    EXPECT_EQ(std::stoul(field(block, 148, 6), nullptr, 8), sum);
    EXPECT_EQ(block[154], 0);
    EXPECT_EQ(block[155], ' ');
}

TEST(TarWriterUstar, TimeBefore1970IsZero) {
    const auto block = asVector(tar_writer::ustarBlock(0644, ArchiveTime{} - std::chrono::hours(24), "a", 1, '0'));
    EXPECT_EQ(field(block, 136, 12), std::string("00000000000\0", 12));
}

TEST(TarWriterHeader, ExtendedHeaderOnlyForLongOrNonAsciiNamesAndHugeSizes) {
    struct Row {
        const char* label;
        std::string name;
        std::int64_t size;
        std::size_t blocks;
    };
    const Row rows[] = {
        {"100 ascii bytes", std::string(100, 'n'), 1, 1},
        {"101 ascii bytes", std::string(101, 'n'), 1, 3},
        {"non-ascii", "r\xc3\xa9sum\xc3\xa9.txt", 1, 3},
        {"largest octal size", "a", 8589934591, 1},
        {"8 GiB", "a", 8589934592, 3},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(headerBytes(row.name, row.size).size(), row.blocks * kBlockSize) << row.label;
    }
}

TEST(TarWriterHeader, PaxHeaderCarriesPathAndMtimeAndNamesFallBackToTheirTail) {
    const std::string name = std::string(120, 'x') + "\xc3\xa9";
    const auto bytes = headerBytes(name, 1);
    ASSERT_EQ(bytes.size(), 3 * kBlockSize);
    EXPECT_EQ(bytes[156], 'x');
    EXPECT_EQ(field(bytes, 0, 91), "PaxHeaders/" + std::string(79, 'x') + "_");
    const std::string records = "132 path=" + name + "\n" + "11 mtime=0\n";
    EXPECT_EQ(field(bytes, kBlockSize, records.size()), records);
    EXPECT_EQ(std::stoul(field(bytes, 124, 11), nullptr, 8), records.size());
    EXPECT_EQ(field(bytes, 2 * kBlockSize, 100), std::string(99, 'x') + "_");
    EXPECT_EQ(bytes[2 * kBlockSize + 156], '0');
}

TEST(TarWriterHeader, HugeFileGetsSizeRecordAndZeroSizeField) {
    const auto bytes = headerBytes("big.bin", 8589934592);
    const std::string records = "19 size=8589934592\n11 mtime=0\n";
    EXPECT_EQ(field(bytes, kBlockSize, records.size()), records);
    EXPECT_EQ(field(bytes, 2 * kBlockSize + 124, 12), std::string("00000000000\0", 12));
    EXPECT_EQ(field(bytes, 2 * kBlockSize, 8), std::string("big.bin\0", 8));
}

class TarWriterStreamTest : public ::testing::Test {
protected:
    std::vector<std::uint8_t> write(const std::vector<CreationItem>& items) {
        ArchiveOutput output(file, std::nullopt);
        tar_writer::writeTar(output, items, [] {}, sources.pump(), [this](std::int64_t n, const CreationItem* item) {
            bytesReported += n;
            if (item != nullptr) {
                finished.push_back(item->name);
            }
        });
        return file.bytes();
    }

    MemoryOutputFile file;
    FakeSources sources;
    std::int64_t bytesReported = 0;
    std::vector<std::string> finished;
};

TEST_F(TarWriterStreamTest, PadsDataToBlocksAndEndsWithTwoEmptyBlocks) {
    sources.files["/s/a"] = std::string(513, 'a');
    sources.files["/s/b"] = std::string(512, 'b');
    const auto bytes =
        write({testing::folderItem("d/"), testing::fileItem("/s/a", "d/a", 513), testing::fileItem("/s/b", "d/b", 512)});
    // folder header, a header + 2 data blocks, b header + 1 data block, 2 end blocks
    ASSERT_EQ(bytes.size(), 8 * kBlockSize);
    EXPECT_EQ(bytes[2 * kBlockSize + 512], 'a');
    for (std::size_t i = 2 * kBlockSize + 513; i < 4 * kBlockSize; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(bytes[5 * kBlockSize + 511], 'b');
    for (std::size_t i = 6 * kBlockSize; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(bytesReported, 1025);
    EXPECT_EQ(finished, (std::vector<std::string>{"d/", "d/a", "d/b"}));
}

TEST_F(TarWriterStreamTest, GrownFileIsCutToCollectedSize) {
    sources.files["/s/a"] = "0123456789";
    const auto bytes = write({testing::fileItem("/s/a", "a", 6)});
    ASSERT_EQ(bytes.size(), 4 * kBlockSize);
    EXPECT_EQ(field(bytes, kBlockSize, 7), std::string("012345\0", 7));
    EXPECT_EQ(bytesReported, 6);
}

TEST_F(TarWriterStreamTest, ShrunkFileFailsAsChanged) {
    sources.files["/s/a"] = "012";
    try {
        write({testing::fileItem("/s/a", "a", 6)});
        FAIL() << "no failure";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::io);
        EXPECT_EQ(failure.path(), "/s/a");
        EXPECT_EQ(failure.detail(), "changed while it was being compressed");
    }
}

TEST_F(TarWriterStreamTest, CancelCheckRunsBeforeEveryEntry) {
    int checks = 0;
    ArchiveOutput output(file, std::nullopt);
    const auto cancelSecond = [&checks] {
        if (++checks == 2) {
            throw ArchiveCancelled();
        }
    };
    EXPECT_THROW(tar_writer::writeTar(output, {testing::folderItem("a/"), testing::folderItem("b/")}, cancelSecond,
                                      sources.pump(), [](std::int64_t, const CreationItem*) {}),
                 ArchiveCancelled);
    EXPECT_EQ(file.bytes().size(), kBlockSize);
}

}  // namespace
}  // namespace quorvel::archive
