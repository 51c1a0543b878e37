#include "features/archive/data/services/archive_records.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace quorvel::archive {
namespace {

std::vector<std::string> keysOf(const ArchiveMap& map) {
    std::vector<std::string> keys;
    for (const auto& item : map.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

TEST(ArchiveRecordsTest, MapsKeepTheirKeysInOrderAndRoundTrip) {
    const ArchiveLimits limits = ArchiveLimits::viewer();
    EXPECT_EQ(keysOf(limits.toMap()),
              (std::vector<std::string>{"maxEntries", "maxExpandedBytes", "maxRatio", "ratioFloorBytes"}));
    EXPECT_EQ(ArchiveLimits::fromMap(limits.toMap()), limits);

    const ArchiveProgress progress{5, 10, 1, 2, std::nullopt};
    const ArchiveMap progressMap = progress.toMap();
    EXPECT_EQ(keysOf(progressMap),
              (std::vector<std::string>{"bytesDone", "bytesTotal", "entriesDone", "entriesTotal", "current"}));
    EXPECT_TRUE(progressMap["current"].is_null());
    EXPECT_EQ(ArchiveProgress::fromMap(progressMap), progress);

    const ExtractResult extracted{"/out", 3, 99, std::chrono::microseconds(1234), {"link"}};
    EXPECT_EQ(keysOf(extracted.toMap()),
              (std::vector<std::string>{"path", "entries", "bytes", "elapsedUs", "skipped"}));
    EXPECT_EQ(ExtractResult::fromMap(extracted.toMap()), extracted);

    const ArchiveResult created{"/a.zip", 2, 10, 8, std::chrono::microseconds(7), {}};
    EXPECT_EQ(keysOf(created.toMap()),
              (std::vector<std::string>{"path", "entries", "bytesIn", "bytesOut", "elapsedUs", "skipped"}));
    EXPECT_EQ(ArchiveResult::fromMap(created.toMap()), created);
}

TEST(ArchiveRecordsTest, FromMapRefusesMissingAndWrongKinds) {
    struct Row {
        const char* name;
        std::function<void()> read;
    };
    ArchiveMap limits = ArchiveLimits().toMap();
    limits.erase("ratioFloorBytes");
    ArchiveMap fractional = ArchiveLimits().toMap();
    fractional["maxRatio"] = 1.5;
    ArchiveMap badCurrent = ArchiveProgress().toMap();
    badCurrent["current"] = 3;
    ArchiveMap badSkipped = ExtractResult().toMap();
    badSkipped["skipped"] = ArchiveMap::array({"a", 1});
    ArchiveMap noElapsed = ArchiveResult().toMap();
    noElapsed.erase("elapsedUs");
    const std::vector<Row> rows = {
        {"limits without a key", [&] { ArchiveLimits::fromMap(limits); }},
        {"limits with a fraction", [&] { ArchiveLimits::fromMap(fractional); }},
        {"progress with a number as current", [&] { ArchiveProgress::fromMap(badCurrent); }},
        {"extract result with a number in skipped", [&] { ExtractResult::fromMap(badSkipped); }},
        {"archive result without elapsedUs", [&] { ArchiveResult::fromMap(noElapsed); }},
    };
    for (const auto& row : rows) {
        EXPECT_THROW(row.read(), std::invalid_argument) << row.name;
    }
}

TEST(ArchiveRecordsTest, FailureTextNamesProblemPathAndDetail) {
    EXPECT_EQ(ArchiveFailure(ArchiveProblem::tooLarge).toString(), "ArchiveFailure(tooLarge)");
    EXPECT_EQ(ArchiveFailure(ArchiveProblem::corrupt, "/a.zip").toString(), "ArchiveFailure(corrupt): /a.zip");
    EXPECT_EQ(ArchiveFailure(ArchiveProblem::io, "/x", "No space").toString(),
              "ArchiveFailure(io): /x \u2014 No space");
    EXPECT_EQ(ArchiveFailure(ArchiveProblem::toolMissing, std::nullopt, "no bsdtar").toString(),
              "ArchiveFailure(toolMissing) \u2014 no bsdtar");
    EXPECT_STREQ(ArchiveCancelled().what(), "ArchiveCancelled");
}

TEST(ArchiveRecordsTest, NamesCrossInTheirDeclaredForms) {
    EXPECT_EQ(archiveFormatName(ArchiveFormat::tarGz), "tarGz");
    EXPECT_EQ(archiveFormatFromName("sevenZip"), ArchiveFormat::sevenZip);
    EXPECT_EQ(archiveFormatFromName("7z"), std::nullopt);
    EXPECT_EQ(archiveProblemName(ArchiveProblem::passwordProtected), "passwordProtected");
    EXPECT_EQ(archiveProblemFromName("gzipNeedsOneFile"), ArchiveProblem::gzipNeedsOneFile);
}

TEST(ArchiveRecordsTest, FractionIsClampedAndZeroWithoutTotal) {
    EXPECT_EQ((ArchiveProgress{5, 0, 0, 0, {}}).fraction(), 0.0);
    EXPECT_EQ((ArchiveProgress{5, 10, 0, 0, {}}).fraction(), 0.5);
    EXPECT_EQ((ArchiveProgress{15, 10, 0, 0, {}}).fraction(), 1.0);
}

TEST(ArchiveRecordsTest, ListingCountsOnlyFiles) {
    ArchiveListing listing;
    listing.entries = {{"a", 10, {}, {}, false, false, false, false, false},
                       {"d", 0, {}, {}, true, false, false, false, false},
                       {"l", 7, {}, {}, false, true, true, false, false}};
    EXPECT_EQ(listing.expandedBytes(), 10);
    EXPECT_EQ(listing.fileCount(), 1);
    EXPECT_TRUE(listing.hasEncrypted());
}

TEST(ArchiveRecordsTest, CancelTokenThrowsOnlyOnceCancelled) {
    ArchiveCancelToken token;
    EXPECT_NO_THROW(token.check());
    token.cancel();
    token.cancel();
    EXPECT_THROW(token.check(), ArchiveCancelled);
}

}  // namespace
}  // namespace quorvel::archive
