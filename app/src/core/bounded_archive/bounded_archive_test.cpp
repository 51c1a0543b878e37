#include "core/bounded_archive/bounded_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "core/bounded_archive/bounded_archive_test_support.h"
#include "core/bounded_archive/zip_budget.h"
#include "zip/errors.h"

namespace quorvel::bounded_archive {
namespace {

using testing::archiveOf;
using testing::bytesOf;
using testing::deflatedEntry;
using testing::storedEntry;

TEST(DecodeBoundedArchive, PassesTheEntryLimitToTheDecoder) {
    const zip::Bytes bytes = archiveOf({storedEntry("a", bytesOf("1")), storedEntry("b", bytesOf("2")),
                                        storedEntry("c", bytesOf("3"))});
    EXPECT_THROW(decodeBoundedArchive(bytes, 2), zip::ZipLimitException);
    zip::ZipArchive archive = decodeBoundedArchive(bytes, 3);
    EXPECT_EQ(archive.limits().maxEntryBytes, kDecoderMaxEntryBytes);
    EXPECT_EQ(archive.limits().maxTotalBytes, kDecoderMaxTotalBytes);
    EXPECT_EQ(*boundedContent(archive.entries()[2]), bytesOf("3"));
}

// Five entries of 128 MiB each: the archive's shared 512 MiB total lets four through, and the
// fifth fails however it is reached; a copy of an entry shares its archive's budget, and another
// archive has a budget of its own.
TEST(DecodeBoundedArchive, AllEntriesOfAnArchiveShareOneBudget) {
    const zip::Bytes zeros(ZipBudget::kDefaultMaxEntryBytes, 0);
    testing::RawEntry block = deflatedEntry("part1.bin", zeros);
    std::vector<testing::RawEntry> entries;
    for (int i = 1; i <= 5; ++i) {
        block.name = "part" + std::to_string(i) + ".bin";
        entries.push_back(block);
    }
    const zip::Bytes bytes = archiveOf(entries);

    zip::ZipArchive archive = decodeBoundedArchive(bytes);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boundedContent(archive.entries()[i])->size(), ZipBudget::kDefaultMaxEntryBytes) << i;
    }
    zip::ZipEntry copyOfFifth = archive.entries()[4];
    try {
        boundedContent(copyOfFifth);
        ADD_FAILURE() << "the fifth entry was read";
    } catch (const zip::ZipLimitException& e) {
        EXPECT_EQ(e.message(), "entry inflates past its limit");
    }

    zip::ZipArchive other = decodeBoundedArchive(bytes);
    EXPECT_EQ(boundedContent(other.entries()[4])->size(), ZipBudget::kDefaultMaxEntryBytes);
}

TEST(BoundedContent, EntriesOutsideABoundedArchiveGetTheDefaultBudget) {
    zip::ZipArchive plain = zip::decodeZip(archiveOf({deflatedEntry("a.xml", bytesOf("<a/>"))}));
    EXPECT_EQ(*boundedContent(plain.entries()[0]), bytesOf("<a/>"));

    testing::RawEntry big = storedEntry("big.bin", bytesOf("x"));
    big.size = ZipBudget::kDefaultMaxEntryBytes + 1;
    zip::ZipArchive claims = zip::decodeZip(archiveOf({big}));
    EXPECT_THROW(boundedContent(claims.entries()[0]), zip::ZipLimitException);

    zip::ZipEntry made("made.txt", bytesOf("made"));
    EXPECT_EQ(*boundedContent(made), bytesOf("made"));
}

}  // namespace
}  // namespace quorvel::bounded_archive
