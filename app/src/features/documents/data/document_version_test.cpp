#include "features/documents/data/document_version.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/documents/data/document_version_history.h"

namespace quorvel::documents {
namespace {

const WallClock::TimePoint kNow{std::chrono::seconds(1'700'000'000)};

cloud::CloudMap validRecord() {
    return cloud::CloudMap{{"documentId", "d1"},
                           {"versionNumber", 3.0},
                           {"savedAt", cloud::CloudTimestamp::fromTimePoint(kNow - std::chrono::hours(1))},
                           {"savedBy", "u1"},
                           {"savedByName", nullptr},
                           {"changeDescription", "Edited"},
                           {"fileUrl", "https://x/y"},
                           {"fileSize", std::int64_t{42}},
                           {"chainHash", "abc"},
                           {"label", "  Final  "}};
}

TEST(DocumentVersionTest, ReadsAStoredRecordAndWritesItBack) {
    const DocumentVersion version = DocumentVersion::fromMap("v3", validRecord(), kNow);
    EXPECT_EQ(version.id, "v3");
    EXPECT_EQ(version.versionNumber, 3);
    EXPECT_EQ(version.savedAt, kNow - std::chrono::hours(1));
    EXPECT_FALSE(version.savedByName.has_value());
    EXPECT_EQ(version.fileSize, 42);
    EXPECT_EQ(version.label, "Final");

    const DocumentVersion again = DocumentVersion::fromMap("v3", version.toMap(), kNow);
    EXPECT_EQ(again, version);
    EXPECT_FALSE(version.toMap().contains("chainHash"));

    cloud::CloudMap noStamp = validRecord();
    noStamp["savedAt"] = cloud::FieldValue::serverTimestamp();
    noStamp["label"] = "   ";
    const DocumentVersion pending = DocumentVersion::fromMap("v3", noStamp, kNow);
    EXPECT_EQ(pending.savedAt, kNow) << "a time stamp not yet written reads as now";
    EXPECT_FALSE(pending.label.has_value());
    EXPECT_FALSE(pending.toMap().contains("label"));
}

TEST(DocumentVersionTest, FieldsOfTheWrongKindFailTheRead) {
    const std::vector<std::pair<const char*, cloud::CloudValue>> cases = {
        {"documentId", std::int64_t{1}}, {"savedBy", nullptr},         {"versionNumber", "3"},
        {"savedByName", true},           {"changeDescription", 1.0},   {"fileUrl", std::int64_t{2}},
        {"fileSize", "big"},             {"contentSha256", std::int64_t{1}}, {"chainScheme", false},
    };
    for (const auto& [field, value] : cases) {
        cloud::CloudMap data = validRecord();
        data[field] = value;
        EXPECT_THROW((void)DocumentVersion::fromMap("v", data, kNow), DocumentVersionFormatError) << field;
    }
    cloud::CloudMap missing = validRecord();
    missing.erase("versionNumber");
    EXPECT_THROW((void)DocumentVersion::fromMap("v", missing, kNow), DocumentVersionFormatError);
}

TEST(DocumentVersionTest, ChainLinksDependOnEveryInput) {
    const std::string base = version_chain::linkHash("h", "d1", "", "u1", 4);
    EXPECT_EQ(base.size(), 64u);
    EXPECT_EQ(base, version_chain::linkHash("h", "d1", "", "u1", 4));
    EXPECT_NE(base, version_chain::linkHash("h", "d1", "prev", "u1", 4));
    EXPECT_NE(base, version_chain::linkHash("h", "d1", "", "u2", 4));
    EXPECT_NE(base, version_chain::linkHash("h", "d1", "", "u1", 5));
    // Fields are delimited: moving a character across a boundary changes the link.
    EXPECT_NE(version_chain::linkHash("ab", "c", "", "u", 1), version_chain::linkHash("a", "bc", "", "u", 1));
    EXPECT_EQ(version_chain::entryIdFor(12), "v12");
}

TEST(DocumentVersionTest, LabelsAreTrimmedAndCutInCodeUnits) {
    EXPECT_EQ(VersionHistoryService::cleanLabel("  " + std::string(130, 'x') + "  "), std::string(120, 'x'));
    EXPECT_EQ(VersionHistoryService::cleanLabel(" \t "), "");
    std::string accents;
    for (int i = 0; i < 130; ++i) {
        accents += "\xC3\xA9";  // é, one unit each
    }
    EXPECT_EQ(VersionHistoryService::cleanLabel(accents).size(), 240u);
    std::string emoji = std::string(119, 'a') + "\xF0\x9F\x98\x80";
    EXPECT_EQ(VersionHistoryService::cleanLabel(emoji), std::string(119, 'a')) << "no half pair is kept";
}

}  // namespace
}  // namespace quorvel::documents
