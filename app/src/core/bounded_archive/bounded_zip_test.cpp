#include "core/bounded_archive/bounded_zip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bounded_archive/bounded_archive_test_support.h"
#include "core/bounded_archive/bounded_zip_limits.h"
#include "zip/errors.h"

namespace quorvel::bounded_archive {
namespace {

using testing::archiveOf;
using testing::bytesOf;
using testing::deflatedEntry;
using testing::storedEntry;

constexpr std::uint64_t kMiB = 1048576;

TEST(BoundedZip, ListsNamesAndAnswersMissingNamesAndFolders) {
    BoundedZip zip = BoundedZip::decode(archiveOf({storedEntry("docProps/", {}),
                                                   deflatedEntry("docProps/app.xml", bytesOf("<Properties/>")),
                                                   storedEntry("word/document.xml", bytesOf("<w:document/>"))}),
                                        kOfficePropertiesLimits.maxEntryBytes, kOfficePropertiesLimits.maxTotalBytes,
                                        kOfficePropertiesLimits.maxEntries);
    EXPECT_EQ(zip.names(), (std::vector<std::string>{"docProps/", "docProps/app.xml", "word/document.xml"}));
    EXPECT_TRUE(zip.contains("docProps/"));
    EXPECT_TRUE(zip.contains("word/document.xml"));
    EXPECT_FALSE(zip.contains("word/"));
    EXPECT_EQ(zip.read("missing.xml"), nullptr);
    EXPECT_EQ(zip.read("docProps/"), nullptr);
    EXPECT_EQ(*zip.read("docProps/app.xml"), bytesOf("<Properties/>"));
    EXPECT_TRUE(zip.warnings().empty());
    EXPECT_TRUE(zip.duplicateNames().empty());
}

TEST(BoundedZip, ReadingAnEntryAgainComesFromTheCache) {
    BoundedZip zip = BoundedZip::decode(archiveOf({deflatedEntry("a.txt", zip::testing::prose(1000))}), kMiB, kMiB);
    const auto first = zip.read("a.txt");
    EXPECT_EQ(zip.budget().maxTotalBytes, kMiB - 1000);
    EXPECT_EQ(zip.read("a.txt"), first);
    EXPECT_EQ(zip.budget().maxTotalBytes, kMiB - 1000);
}

TEST(BoundedZip, TheTotalBudgetRunsOutAcrossEntries) {
    const zip::Bytes three(3 * kMiB, 'x');
    BoundedZip zip = BoundedZip::decode(archiveOf({deflatedEntry("1.bin", three), deflatedEntry("2.bin", three),
                                                   deflatedEntry("3.bin", three),
                                                   storedEntry("small.txt", bytesOf("small"))}),
                                        4 * kMiB, 8 * kMiB);
    EXPECT_EQ(zip.read("1.bin")->size(), three.size());
    EXPECT_EQ(zip.read("2.bin")->size(), three.size());
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A failed read is not cached: the second attempt fails the same way.
        try {
            zip.read("3.bin");
            ADD_FAILURE() << "read past the total";
        } catch (const zip::ZipLimitException& e) {
            EXPECT_EQ(e.message(), "entry inflates past its limit");
        }
    }
    EXPECT_EQ(*zip.read("small.txt"), bytesOf("small"));
    EXPECT_EQ(zip.budget().maxTotalBytes, 2 * kMiB - 5);
}

TEST(BoundedZip, KeepsTheFirstOfTwoEntriesWithOneName) {
    BoundedZip zip = BoundedZip::decode(
        archiveOf({storedEntry("a.txt", bytesOf("first")), storedEntry("a.txt", bytesOf("second"))}), kMiB, kMiB);
    EXPECT_EQ(zip.names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(zip.duplicateNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(*zip.read("a.txt"), bytesOf("first"));
}

TEST(BoundedZip, KeepsTheReadersWarningsAndPassesItsErrors) {
    zip::testing::RawArchive noDirectory;
    noDirectory.entries = {storedEntry("a.txt", bytesOf("a"))};
    zip::Bytes bytes = zip::testing::buildZip(noDirectory);
    // Cut off the directory and end record: the reader walks the local headers.
    bytes.resize(zip::testing::localHeader(noDirectory.entries[0]).size() + 1);
    BoundedZip walked = BoundedZip::decode(bytes, kMiB, kMiB);
    EXPECT_EQ(walked.warnings(), std::vector<std::string>{"central directory unreadable"});
    EXPECT_EQ(*walked.read("a.txt"), bytesOf("a"));

    EXPECT_THROW(BoundedZip::decode(bytesOf("not an archive"), kMiB, kMiB), zip::ZipFormatException);
    EXPECT_THROW(BoundedZip::decode(archiveOf({storedEntry("a", {}), storedEntry("b", {})}), kMiB, kMiB, 1),
                 zip::ZipLimitException);
}

TEST(BoundedZip, ReportsEntryErrorsWithTheirTexts) {
    testing::RawEntry encrypted = storedEntry("secret.bin", bytesOf("xxxx"));
    encrypted.flags = 0x0001;
    BoundedZip zip = BoundedZip::decode(archiveOf({encrypted}), kMiB, kMiB);
    try {
        zip.read("secret.bin");
        ADD_FAILURE() << "read an encrypted entry";
    } catch (const zip::ZipEncryptedException& e) {
        EXPECT_EQ(e.message(), "secret.bin is encrypted");
    }
}

}  // namespace
}  // namespace quorvel::bounded_archive
