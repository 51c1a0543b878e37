#include "features/documents/data/organize_undo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::documents::organize {
namespace {

TEST(OrganizeUndoEntryTest, WritesItsKeysInOrderWithANullFolder) {
    const OrganizeUndoEntry entry{"doc-1", DocumentState{"Scan 3", std::nullopt, DocumentType::other},
                                  DocumentState{"Lease 2024", "folder-9", DocumentType::contract}};
    EXPECT_EQ(entry.toJson().dump(),
              R"({"id":"doc-1","before":{"title":"Scan 3","folderId":null,"type":"other"},)"
              R"("after":{"title":"Lease 2024","folderId":"folder-9","type":"contract"}})");
    EXPECT_EQ(OrganizeUndoEntry::fromJson(entry.toJson()), entry);
}

TEST(OrganizeUndoEntryTest, SnapshotsReadLeniently) {
    struct Row {
        const char* name;
        const char* json;
        std::optional<DocumentState> expected;
    };
    const Row rows[] = {
        {"empty folder is the root", R"({"title":"A","folderId":"","type":"invoice"})",
         DocumentState{"A", std::nullopt, DocumentType::invoice}},
        {"folder of another type is the root", R"({"title":"A","folderId":7,"type":"invoice"})",
         DocumentState{"A", std::nullopt, DocumentType::invoice}},
        {"unknown type is other", R"({"title":"A","folderId":"f","type":"Invoice"})",
         DocumentState{"A", "f", DocumentType::other}},
        {"missing type is other", R"({"title":"A"})", DocumentState{"A", std::nullopt, DocumentType::other}},
        {"empty title counts", R"({"title":""})", DocumentState{"", std::nullopt, DocumentType::other}},
        {"title must be text", R"({"title":3,"type":"form"})", std::nullopt},
        {"no title", R"({"folderId":"f","type":"form"})", std::nullopt},
        {"not a map", R"(["title"])", std::nullopt},
        {"null", "null", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DocumentState::fromJson(nlohmann::json::parse(row.json)), row.expected) << row.name;
    }
}

TEST(OrganizeUndoEntryTest, EntriesNeedAnIdAndTwoSnapshots) {
    struct Row {
        const char* name;
        const char* json;
        bool reads;
    };
    const Row rows[] = {
        {"complete", R"({"id":"d","before":{"title":"A"},"after":{"title":"B"}})", true},
        {"after lacks title", R"({"id":"d","before":{"title":"A"},"after":{"folderId":"f"}})", false},
        {"before missing", R"({"id":"d","after":{"title":"B"}})", false},
        {"id not text", R"({"id":1,"before":{"title":"A"},"after":{"title":"B"}})", false},
        {"not a map", R"("d")", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(OrganizeUndoEntry::fromJson(nlohmann::json::parse(row.json)).has_value(), row.reads) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::documents::organize
