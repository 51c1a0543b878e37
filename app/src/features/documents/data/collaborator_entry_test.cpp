#include "features/documents/data/collaborator_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/documents/data/collaborator_row.h"

namespace quorvel::documents {
namespace {

using cloud::CloudMap;
using cloud::CloudValue;

CloudMap shareRow() {
    return CloudMap{{"documentId", "d1"}, {"uid", "u2"},     {"ownerUid", "u1"},
                    {"source", "share"},  {"shareId", "s1"}, {"role", "editor"}};
}

CloudMap with(CloudMap row, const std::string& key, CloudValue value) {
    row[key] = std::move(value);
    return row;
}

CloudMap without(CloudMap row, const std::string& key) {
    row.erase(key);
    return row;
}

TEST(CollaboratorEntryTest, ReadsOnlyWellFormedRows) {
    struct Row {
        const char* name;
        CloudMap data;
        bool reads;
    };
    const std::vector<Row> rows{
        {"share row", shareRow(), true},
        {"workspace row", with(without(shareRow(), "shareId"), "source", "workspace"), false},
        {"workspace row with id",
         with(with(without(shareRow(), "shareId"), "source", "workspace"), "workspaceId", "w1"), true},
        {"unknown role", with(shareRow(), "role", "owner"), false},
        {"unknown source", with(shareRow(), "source", "link"), false},
        {"share without shareId", without(shareRow(), "shareId"), false},
        {"uid missing", without(shareRow(), "uid"), false},
        {"owner not text", with(shareRow(), "ownerUid", 3), false},
        {"title not text", with(shareRow(), "title", 3), false},
        {"display name not text", with(shareRow(), "displayName", true), false},
        {"display name null", with(shareRow(), "displayName", nullptr), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CollaboratorEntry::fromMap(row.data).has_value(), row.reads) << row.name;
    }
    const auto entry = CollaboratorEntry::fromMap(
        with(with(shareRow(), "title", "Lease"), "verifiedAt", cloud::CloudTimestamp{1'000'000}));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->title, std::optional<std::string>("Lease"));
    EXPECT_EQ(entry->verifiedAt, std::optional<DocumentDateTime>(DocumentDateTime(std::chrono::seconds(1))));
    EXPECT_FALSE(CollaboratorEntry::fromMap(with(shareRow(), "verifiedAt", "today"))->verifiedAt.has_value());
}

TEST(CollaboratorGrantSourceTest, EqualityAndHashCoverKindAndIds) {
    const std::hash<CollaboratorGrantSource> hash;
    EXPECT_EQ(CollaboratorGrantSource::share("x"), CollaboratorGrantSource::share("x"));
    EXPECT_EQ(hash(CollaboratorGrantSource::share("x")), hash(CollaboratorGrantSource::share("x")));
    EXPECT_NE(CollaboratorGrantSource::share("x"), CollaboratorGrantSource::workspace("x"));
    EXPECT_NE(hash(CollaboratorGrantSource::share("x")), hash(CollaboratorGrantSource::workspace("x")));
}

TEST(CollaboratorRowTest, DisplayNameAndTitleAreCut) {
    CollaboratorRowClaim claim{"d1", "u2", "u1", CollaboratorGrantSource::workspace("w1"), CollaboratorRole::viewer,
                               "  " + std::string(130, 'n') + "  ", std::string(600, 't')};
    CloudMap row = collaboratorRowData(claim);
    EXPECT_EQ(row.at("displayName"), CloudValue(std::string(120, 'n')));
    EXPECT_EQ(row.at("title"), CloudValue(std::string(500, 't')));
    EXPECT_EQ(row.at("workspaceId"), CloudValue("w1"));
    EXPECT_EQ(row.at("role"), CloudValue("viewer"));
    EXPECT_TRUE(row.at("verifiedAt").isSentinel());

    claim.displayName = "   ";
    claim.title = std::nullopt;
    row = collaboratorRowData(claim);
    EXPECT_TRUE(row.at("displayName").isNull());
    EXPECT_FALSE(row.contains("title"));
}

TEST(CollaboratorRowTest, CutsCountUtf16Units) {
    // "é" is one unit, "😀" two; a pair that would be split is left out whole.
    EXPECT_EQ(utf16Prefix("é😀x", 2), "é");
    EXPECT_EQ(utf16Prefix("é😀x", 3), "é😀");
    EXPECT_EQ(utf16Prefix("abc", 10), "abc");
}

}  // namespace
}  // namespace quorvel::documents
