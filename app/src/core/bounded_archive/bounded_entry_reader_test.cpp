#include "core/bounded_archive/bounded_entry_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/bounded_archive/bounded_archive_test_support.h"
#include "zip/errors.h"
#include "zip/zip_archive.h"

namespace quorvel::bounded_archive {
namespace {

using testing::archiveOf;
using testing::bytesOf;
using testing::deflatedEntry;
using testing::RawEntry;
using testing::storedEntry;

// The class and message of what reading the entry throws, or "ok".
std::string outcome(zip::ZipEntry& entry, ZipBudget& budget) {
    try {
        readBoundedEntry(entry, budget);
    } catch (const zip::ZipLimitException& e) {
        return "limit: " + e.message();
    } catch (const zip::ZipEncryptedException& e) {
        return "encrypted: " + e.message();
    } catch (const zip::ZipFormatException& e) {
        return "format: " + e.message();
    } catch (const zip::ZipUnsupportedException& e) {
        return "unsupported: " + e.message();
    }
    return "ok";
}

TEST(ReadBoundedEntry, RefusesEntriesThatBreakTheirBudget) {
    struct Case {
        const char* name;
        RawEntry entry;
        ZipBudget budget;
        const char* expected;
    };
    RawEntry claimsTooMuch = storedEntry("big.bin", bytesOf("x"));
    claimsTooMuch.size = ZipBudget::kDefaultMaxEntryBytes + 1;
    RawEntry liesAboutItsSize = deflatedEntry("bomb.xml", zip::Bytes(5000, 'a'));
    liesAboutItsSize.size = 10;
    RawEntry bzip2 = storedEntry("x.bz2", bytesOf("BZh9"));
    bzip2.method = 12;
    RawEntry encrypted = storedEntry("secret.txt", bytesOf("data"));
    encrypted.flags = 0x0001;
    encrypted.method = 12;  // refused for encryption before the method is looked at
    RawEntry missingHeader = storedEntry("gone.txt", bytesOf("data"));
    missingHeader.writeLocal = false;
    RawEntry badCrc = storedEntry("bad.txt", bytesOf("data"));
    badCrc.crc = 1234;
    RawEntry badDeflatedCrc = deflatedEntry("bad.xml", bytesOf("content"));
    badDeflatedCrc.crc = 1234;

    const Case cases[] = {
        {"declares past the entry limit", claimsTooMuch, ZipBudget{}, "limit: big.bin declares 134217729 bytes"},
        {"inflates past what is left", liesAboutItsSize, ZipBudget{1000000, 4000},
         "limit: entry inflates past its limit"},
        {"stored past what is left", storedEntry("a.txt", bytesOf("12345")), ZipBudget{100, 4},
         "limit: entry inflates past its limit"},
        {"unsupported method", bzip2, ZipBudget{}, "unsupported: x.bz2: compression method 12"},
        {"encrypted", encrypted, ZipBudget{}, "encrypted: secret.txt is encrypted"},
        {"damaged entry", missingHeader, ZipBudget{}, "format: gone.txt: local header missing"},
        {"stored CRC mismatch", badCrc, ZipBudget{}, "format: bad.txt: CRC-32 mismatch"},
        {"deflated CRC mismatch", badDeflatedCrc, ZipBudget{}, "format: bad.xml: CRC-32 mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zip::ZipArchive archive = zip::decodeZip(archiveOf({c.entry}));
        ZipBudget budget = c.budget;
        EXPECT_EQ(outcome(archive.entries()[0], budget), c.expected);
        EXPECT_EQ(budget, c.budget) << "a failed read leaves the budget unchanged";
    }
}

TEST(ReadBoundedEntry, ChargesTheBytesReadToTheSharedTotal) {
    const zip::Bytes prose = zip::testing::prose(100000);
    zip::ZipArchive archive = zip::decodeZip(archiveOf({
        deflatedEntry("word/document.xml", prose),
        storedEntry("mimetype", bytesOf("application/test")),
        storedEntry("empty", {}),
        deflatedEntry("big.xml", zip::Bytes(200000, 'z')),
    }));
    ZipBudget budget{150000, 120000};

    EXPECT_EQ(*readBoundedEntry(archive.entries()[0], budget), prose);
    EXPECT_EQ(budget.maxTotalBytes, 20000u);
    EXPECT_EQ(*readBoundedEntry(archive.entries()[1], budget), bytesOf("application/test"));
    EXPECT_EQ(budget.maxTotalBytes, 20000u - 16u);
    EXPECT_TRUE(readBoundedEntry(archive.entries()[2], budget)->empty());
    EXPECT_EQ(budget.maxTotalBytes, 20000u - 16u) << "an empty entry costs nothing";
    // Over the entry limit by its declaration; the smaller entries above were unaffected.
    EXPECT_EQ(outcome(archive.entries()[3], budget), "limit: big.xml declares 200000 bytes");
    // Reading again counts again: the same entry no longer fits what is left.
    EXPECT_EQ(outcome(archive.entries()[0], budget), "limit: entry inflates past its limit");
}

TEST(ReadBoundedEntry, ReadsLargeEntriesThroughTheVerifiedPath) {
    // Large enough for the package's verified inflate, declared honestly.
    const zip::Bytes prose = zip::testing::prose(300000, 7);
    zip::ZipArchive archive = zip::decodeZip(archiveOf({deflatedEntry("big.txt", prose)}));
    ZipBudget budget;
    EXPECT_EQ(*readBoundedEntry(archive.entries()[0], budget), prose);
    EXPECT_EQ(budget.maxTotalBytes, ZipBudget::kDefaultMaxTotalBytes - prose.size());
}

TEST(ReadBoundedEntry, EntriesMadeFromBytesAreCheckedAgainstTheCap) {
    zip::ZipEntry entry("note.txt", bytesOf("hello world"));
    ZipBudget roomy;
    EXPECT_EQ(*readBoundedEntry(entry, roomy), bytesOf("hello world"));
    ZipBudget tight{100, 5};
    EXPECT_EQ(outcome(entry, tight), "limit: entry inflates past its limit");
    ZipBudget tiny{5, 100};
    EXPECT_EQ(outcome(entry, tiny), "limit: note.txt declares 11 bytes");
}

}  // namespace
}  // namespace quorvel::bounded_archive
