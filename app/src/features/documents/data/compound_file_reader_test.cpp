#include "features/documents/data/compound_file_reader.h"

#include <gtest/gtest.h>

#include "features/documents/data/compound_file_test_writer.h"

namespace quorvel::documents {
namespace {

using testing::buildCompoundFile;
using testing::putU16;
using testing::putU32;

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k) {
        bytes[k] = static_cast<char>('a' + k % 26);
    }
    return bytes;
}

TEST(CompoundFileReader, ReadsRegularAndMiniStreamsForSupportedSectorSizes) {
    for (const unsigned shift : {7u, 9u, 12u}) {
        const std::string big = pattern(5000);
        const std::string small = pattern(100);
        const std::string file = buildCompoundFile({{u"Big", big}, {u"Small", small}}, {.sectorShift = shift});
        const auto reader = CompoundFileReader::open(file);
        ASSERT_TRUE(reader.has_value()) << "shift " << shift;
        EXPECT_EQ(reader->sectorSize(), std::size_t{1} << shift);
        EXPECT_EQ(reader->readStream(u"Big"), big) << "shift " << shift;
        EXPECT_EQ(reader->readStream(u"Small"), small) << "shift " << shift;
        EXPECT_EQ(reader->readStream(u"Missing"), std::nullopt);
    }
}

TEST(CompoundFileReader, RefusesBrokenHeaders) {
    const std::string good = buildCompoundFile({{u"S", pattern(600)}}, {.miniStreamCutoff = 0});
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string shift6 = good;
    putU16(shift6, 30, 6);
    std::string shift17 = good;
    putU16(shift17, 30, 17);
    std::string noSignature = good;
    noSignature[0] = 'X';
    std::string noFat = good;
    for (std::size_t k = 0; k < 109; ++k) {
        putU32(noFat, 76 + 4 * k, 0xFFFFFFFB + k % 5);
    }
    std::string noDirectory = good;
    putU32(noDirectory, 48, 0xFFFFFFFE);
    const Case cases[] = {
        {"511 bytes", good.substr(0, 511)},
        {"sector shift 6", shift6},
        {"sector shift 17", shift17},
        {"no signature", noSignature},
        {"no allocation-table sector", noFat},
        {"empty directory", noDirectory},
    };
    for (const auto& row : cases) {
        EXPECT_FALSE(CompoundFileReader::open(row.bytes).has_value()) << row.name;
    }
}

TEST(CompoundFileReader, ChainThatLoopsEndsAtTheLoop) {
    // Sectors: 0 FAT, 1 directory, 2.. the stream (three sectors).
    std::string file = buildCompoundFile({{u"S", pattern(1536)}}, {.miniStreamCutoff = 0});
    putU32(file, 512 + 4 * 4, 2);  // the stream's last sector points back to its first
    putU32(file, 1024 + 128 + 120, 1 << 20);  // and its entry claims a megabyte
    const auto reader = CompoundFileReader::open(file);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->readStream(u"S"), pattern(1536));
    // A chain pointing at itself, and one past the end of the file.
    putU32(file, 512 + 4 * 2, 2);
    EXPECT_EQ(CompoundFileReader::open(file)->readChain(2).size(), 512u);
    EXPECT_EQ(CompoundFileReader::open(file)->readChain(9999).size(), 0u);
}

TEST(CompoundFileReader, MiniChainLoopAndShortMiniStreamFallBack) {
    const std::string small = pattern(200);
    std::string file = buildCompoundFile({{u"S", small}});
    ASSERT_EQ(CompoundFileReader::open(file)->readStream(u"S"), small);
    // Sectors: 0 FAT, 1 directory, 2 mini-FAT, 3 mini stream. Mini sector 1 loops to itself:
    // what was collected before the loop is the stream.
    putU32(file, 512 * 3 + 4 * 1, 1);
    EXPECT_EQ(CompoundFileReader::open(file)->readStream(u"S"), small.substr(0, 128));
    // A start beyond the mini stream collects nothing and falls back to the regular chain.
    putU32(file, 1024 + 128 + 116, 500);
    EXPECT_EQ(CompoundFileReader::open(file)->readStream(u"S"), "");
}

TEST(CompoundFileReader, LaterEntryOfTheSameNameWins) {
    const std::string file = buildCompoundFile({{u"S", "first"}, {u"S", "second"}});
    EXPECT_EQ(CompoundFileReader::open(file)->readStream(u"S"), "second");
}

}  // namespace
}  // namespace quorvel::documents
