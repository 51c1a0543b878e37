#include "features/documents/domain/folder.h"

#include <functional>

#include <gtest/gtest.h>

#include "features/documents/domain/document.h"
#include "features/documents/domain/document_test_support.h"

namespace quorvel::documents {
namespace {

using cloud::CloudArray;
using cloud::CloudDocumentSnapshot;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::DocumentReference;

Folder bareFolder() {
    Folder f;
    f.id = "f1";
    f.userId = "u1";
    f.name = "  Taxes ";
    f.createdAt = testTime(1'700'000'000'000'001);
    return f;
}

Folder fullFolder() {
    Folder f = bareFolder();
    f.description = "Returns";
    f.parentId = "f0";
    f.updatedAt = testTime(1'700'000'500'000'000);
    f.documentIds = {"d1", "d2"};
    f.color = "#ff0000";
    f.icon = "folder_special";
    return f;
}

CloudDocumentSnapshot snapshotOf(CloudMap data, bool exists = true) {
    return CloudDocumentSnapshot{DocumentReference("folders/f1"), exists, std::move(data), {}};
}

TEST(FolderTest, JsonFormLeavesOutAbsentValues) {
    const auto json = bareFolder().toJson();
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "user_id", "name", "created_at", "document_ids"}));
    EXPECT_EQ(json["created_at"], "2023-11-14T22:13:20.000001Z");
    EXPECT_EQ(fullFolder().toJson().size(), 10u);
}

TEST(FolderTest, CloudFormHasAllNineFieldsAndRoundTrips) {
    const CloudMap bare = bareFolder().toFirestore();
    EXPECT_EQ(bare.size(), 9u);
    int nulls = 0;
    for (const auto& [name, value] : bare) {
        nulls += value.isNull() ? 1 : 0;
    }
    EXPECT_EQ(nulls, 5);
    EXPECT_EQ(bare.at("createdAt"), CloudValue(CloudTimestamp{1'700'000'000'000'001}));
    EXPECT_EQ(bare.at("documentIds"), CloudValue(CloudArray{}));

    for (const Folder& folder : {bareFolder(), fullFolder()}) {
        EXPECT_EQ(Folder::fromFirestore(snapshotOf(folder.toFirestore())), folder);
    }
}

TEST(FolderTest, StrictReadRefusesBadRecords) {
    struct Row {
        const char* name;
        std::function<void(CloudMap&)> spoil;
        bool exists = true;
    };
    const Row rows[] = {
        {"no data", [](CloudMap&) {}, false},
        {"userId missing", [](CloudMap& m) { m.erase("userId"); }},
        {"name a number", [](CloudMap& m) { m["name"] = 3; }},
        {"createdAt null", [](CloudMap& m) { m["createdAt"] = nullptr; }},
        {"createdAt text", [](CloudMap& m) { m["createdAt"] = "2024-01-01T00:00:00Z"; }},
        {"updatedAt a number", [](CloudMap& m) { m["updatedAt"] = 5; }},
        {"description a list", [](CloudMap& m) { m["description"] = CloudArray{}; }},
        {"documentIds holds a number", [](CloudMap& m) { m["documentIds"] = CloudArray{"d1", 2}; }},
        {"documentIds a map", [](CloudMap& m) { m["documentIds"] = CloudMap{}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CloudMap data = fullFolder().toFirestore();
        row.spoil(data);
        EXPECT_THROW(Folder::fromFirestore(snapshotOf(data, row.exists)), DocumentFormatError);
    }
    CloudMap withoutIds = bareFolder().toFirestore();
    withoutIds.erase("documentIds");
    EXPECT_TRUE(Folder::fromFirestore(snapshotOf(withoutIds)).documentIds.empty());
}

TEST(FolderTest, EqualityHashAndTextForm) {
    Folder other = fullFolder();
    EXPECT_EQ(std::hash<Folder>{}(other), std::hash<Folder>{}(fullFolder()));
    other.documentIds = {"d2", "d1"};
    EXPECT_NE(other, fullFolder());
    EXPECT_EQ(bareFolder().toString(),
              "Folder(id: f1, userId: u1, name:   Taxes , createdAt: 2023-11-14T22:13:20.000001Z, description: null, "
              "parentId: null, updatedAt: null, documentIds: [], color: null, icon: null)");
}

}  // namespace
}  // namespace quorvel::documents
