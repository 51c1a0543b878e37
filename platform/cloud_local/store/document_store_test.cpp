#include "cloud_local/store/document_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudMap;
using cloud::CloudQuery;
using cloud::CollectionReference;
using cloud::Direction;
using cloud::FieldPath;
using cloud::FilterOp;

StoredDocument document(std::string path, CloudMap data, std::int64_t version = 1) {
    const WallClock::TimePoint created(std::chrono::microseconds(1000));
    const WallClock::TimePoint updated(std::chrono::microseconds(2000 + version));
    return StoredDocument{std::move(path), std::move(data), created, updated, version};
}

std::vector<std::string> paths(const std::vector<StoredDocument>& documents) {
    std::vector<std::string> out;
    for (const auto& stored : documents) {
        out.push_back(stored.path);
    }
    return out;
}

class DocumentStoreTest : public ::testing::Test {
protected:
    SqliteDatabase db_{std::string(SqliteDatabase::kInMemory)};
    DocumentStore store_{db_};
};

TEST_F(DocumentStoreTest, PutGetEraseKeepEveryField) {
    const StoredDocument stored = document("c/d", {{"a", 1}, {"m", CloudMap{{"x", "y"}}}}, 3);
    store_.put(stored);
    EXPECT_EQ(store_.get("c/d"), stored);
    EXPECT_EQ(store_.get("c/other"), std::nullopt);

    const StoredDocument replaced = document("c/d", {{"b", 2}}, 4);
    store_.put(replaced);
    EXPECT_EQ(store_.get("c/d"), replaced);

    store_.erase("c/d");
    EXPECT_EQ(store_.get("c/d"), std::nullopt);
    EXPECT_NO_THROW(store_.erase("c/d"));
    EXPECT_THROW(store_.put(document("c", {})), cloud::DatabaseFailure) << "not a document path";
}

TEST_F(DocumentStoreTest, WritesJoinTheCallersTransaction) {
    {
        SqliteTransaction transaction(db_);
        store_.put(document("c/a", {{"n", 1}}));
        store_.put(document("c/b", {{"n", 1}}));
    }
    EXPECT_EQ(store_.get("c/a"), std::nullopt) << "rolled back with the caller's transaction";
    EXPECT_TRUE(store_.runQuery(CloudQuery::collection(CollectionReference("c")).where("n", FilterOp::equal, 1)).empty())
        << "and its index entries with it";
}

TEST_F(DocumentStoreTest, IndexEntriesFollowUpdatesAndErases) {
    store_.addIndex(IndexDefinition{"c", {{FieldPath::parse("g")}, {FieldPath::parse("n"), Direction::descending}}});
    store_.put(document("c/a", {{"g", 1}, {"n", 1}, {"tags", cloud::CloudArray{"x", "x"}}}));
    store_.put(document("c/b", {{"g", 1}, {"n", 2}}));
    store_.put(document("c/a", {{"g", 2}, {"n", 5}, {"tags", cloud::CloudArray{"y"}}}));
    const auto collection = CloudQuery::collection(CollectionReference("c"));
    const auto byGroup = [&](int g) {
        return paths(store_.runQuery(collection.where("g", FilterOp::equal, g).orderBy("n", Direction::descending)));
    };
    EXPECT_EQ(byGroup(1), std::vector<std::string>{"c/b"});
    EXPECT_EQ(byGroup(2), std::vector<std::string>{"c/a"});
    EXPECT_TRUE(store_.runQuery(collection.where("tags", FilterOp::arrayContains, "x")).empty());
    EXPECT_EQ(paths(store_.runQuery(collection.where("tags", FilterOp::arrayContains, "y"))),
              std::vector<std::string>{"c/a"});
    store_.erase("c/a");
    EXPECT_TRUE(byGroup(2).empty());
    EXPECT_TRUE(store_.runQuery(collection.where("tags", FilterOp::arrayContains, "y")).empty());
}

TEST_F(DocumentStoreTest, AddIndexFillsFromStoredDocumentsOnce) {
    store_.put(document("c/a", {{"g", 1}, {"n", 1}}));
    store_.put(document("c/b", {{"g", 1}, {"n", 2}}));
    store_.put(document("c/c", {{"g", 1}}));
    const IndexDefinition index{"c", {{FieldPath::parse("g")}, {FieldPath::parse("n"), Direction::descending}}};
    store_.addIndex(index);
    store_.addIndex(index);
    const auto before = store_.queryStatistics().indexWalks;
    const auto found = store_.runQuery(
        CloudQuery::collection(CollectionReference("c")).where("g", FilterOp::equal, 1).orderBy("n", Direction::descending));
    EXPECT_EQ(paths(found), (std::vector<std::string>{"c/b", "c/a"}));
    EXPECT_EQ(store_.queryStatistics().indexWalks, before + 1);
}

TEST_F(DocumentStoreTest, CompositeScanUsesTheEntryIndex) {
    store_.addIndex(IndexDefinition{"c", {{FieldPath::parse("g")}, {FieldPath::parse("n"), Direction::descending}}});
    auto plan = db_.prepare(
        "EXPLAIN QUERY PLAN SELECT d.data FROM composite_entries e JOIN documents d ON d.id = e.doc "
        "WHERE e.index_id = 1 AND e.parent = 'c' AND e.key >= x'00' AND e.key < x'ff' ORDER BY e.key DESC");
    std::string detail;
    while (plan.step()) {
        detail += plan.columnText(3) + "\n";
    }
    EXPECT_NE(detail.find("SEARCH e USING PRIMARY KEY"), std::string::npos) << detail;
    EXPECT_NE(detail.find("SEARCH d USING INTEGER PRIMARY KEY"), std::string::npos) << detail;
    EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << detail;
}

TEST_F(DocumentStoreTest, ChangeLogListsEachPathOnceInOrder) {
    EXPECT_EQ(store_.lastChange(), 0);
    store_.put(document("c/a", {}));
    const std::int64_t mark = store_.lastChange();
    store_.put(document("c/b", {}));
    store_.put(document("c/a", {{"n", 1}}));
    store_.erase("c/b");
    store_.erase("c/missing");
    EXPECT_EQ(store_.lastChange(), mark + 3);
    EXPECT_EQ(store_.changedPathsSince(mark), (std::vector<std::string>{"c/a", "c/b"}));
    EXPECT_EQ(store_.changedPathsSince(0), (std::vector<std::string>{"c/a", "c/b"}));
    EXPECT_TRUE(store_.changedPathsSince(store_.lastChange()).empty());
}

TEST_F(DocumentStoreTest, TrimmedChangeLogSaysEverythingMayHaveChanged) {
    {
        SqliteTransaction transaction(db_);
        for (std::int64_t i = 0; i < DocumentStore::kChangeLogKept + DocumentStore::kChangeLogTrimInterval; ++i) {
            store_.put(document("c/d", {{"n", i}}));
        }
        transaction.commit();
    }
    EXPECT_EQ(store_.changedPathsSince(0), std::vector<std::string>{std::string(DocumentStore::kEverythingChanged)});
    EXPECT_EQ(store_.changedPathsSince(store_.lastChange() - 5), std::vector<std::string>{"c/d"});
    auto count = db_.prepare("SELECT count(*) FROM change_log");
    ASSERT_TRUE(count.step());
    EXPECT_LE(count.columnInt(0), DocumentStore::kChangeLogKept + DocumentStore::kChangeLogTrimInterval);
}

TEST_F(DocumentStoreTest, CorruptRowThrowsAndCanBeOverwritten) {
    store_.put(document("c/a", {{"n", 1}}));
    db_.exec("UPDATE documents SET data = x'01ffff' WHERE path = 'c/a'");
    try {
        store_.get("c/a");
        FAIL() << "accepted";
    } catch (const cloud::DatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), "internal");
        EXPECT_NE(std::string(failure.what()).find("c/a"), std::string::npos);
    }
    EXPECT_THROW(store_.runQuery(CloudQuery::collection(CollectionReference("c"))), cloud::DatabaseFailure);
    store_.put(document("c/a", {{"n", 2}}));
    EXPECT_EQ(store_.get("c/a")->data, (CloudMap{{"n", 2}}));
    EXPECT_TRUE(store_.runQuery(CloudQuery::collection(CollectionReference("c")).where("n", FilterOp::equal, 1)).empty());
}

TEST(DocumentStoreFileTest, AnotherConnectionSeesIndexesAndChanges) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-store-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    const std::string file = (folder / "cloud.sqlite").string();
    {
        SqliteDatabase first(file);
        SqliteDatabase second(file);
        DocumentStore writer(first);
        DocumentStore reader(second);
        const std::int64_t mark = reader.lastChange();
        writer.addIndex(IndexDefinition{"c", {{FieldPath::parse("g")}, {FieldPath::parse("n")}}});
        // The reader learns of the index and keeps its entries when it writes.
        reader.put(document("c/a", {{"g", 1}, {"n", 3}}));
        writer.put(document("c/b", {{"g", 1}, {"n", 2}}));
        const auto query = CloudQuery::collection(CollectionReference("c")).where("g", FilterOp::equal, 1).orderBy("n");
        EXPECT_EQ(paths(writer.runQuery(query)), (std::vector<std::string>{"c/b", "c/a"}));
        EXPECT_EQ(paths(reader.runQuery(query)), (std::vector<std::string>{"c/b", "c/a"}));
        EXPECT_EQ(reader.changedPathsSince(mark), (std::vector<std::string>{"c/a", "c/b"}));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvel::cloud_local
