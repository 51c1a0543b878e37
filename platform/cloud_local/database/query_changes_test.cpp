#include "cloud_local/database/query_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::cloud_local {
namespace {

using cloud::CloudDocumentSnapshot;
using cloud::CloudMap;
using cloud::CloudQuery;
using cloud::CollectionReference;
using cloud::DocumentChangeType;

CloudDocumentSnapshot doc(const std::string& id, CloudMap data) {
    return CloudDocumentSnapshot{cloud::DocumentReference("c/" + id), true, std::move(data), {}};
}

// Replays the changes on `previous` as a client would and returns the ids in the end.
std::vector<std::string> replay(std::vector<CloudDocumentSnapshot> list,
                                const std::vector<cloud::DocumentChange>& changes) {
    for (const auto& change : changes) {
        if (change.oldIndex >= 0) {
            list.erase(list.begin() + change.oldIndex);
        }
        if (change.newIndex >= 0) {
            list.insert(list.begin() + change.newIndex, change.document);
        }
    }
    std::vector<std::string> ids;
    for (const auto& document : list) {
        ids.emplace_back(document.reference.id());
    }
    return ids;
}

TEST(QueryChangesTest, ListsRemovalsAdditionsThenModificationsWithReplayableIndexes) {
    const CloudQuery byRank = CloudQuery::collection(CollectionReference("c")).orderBy("rank");
    const CloudQuery byRankDown =
        CloudQuery::collection(CollectionReference("c")).orderBy("rank", cloud::Direction::descending);
    struct Change {
        DocumentChangeType type;
        std::string id;
        int oldIndex;
        int newIndex;
    };
    struct Row {
        std::string name;
        CloudQuery query;
        std::vector<CloudDocumentSnapshot> previous;
        std::vector<CloudDocumentSnapshot> current;
        std::vector<Change> changes;
    };
    const auto a1 = doc("a", {{"rank", 1}});
    const auto b2 = doc("b", {{"rank", 2}});
    const auto c3 = doc("c", {{"rank", 3}});
    const auto d4 = doc("d", {{"rank", 4}});
    const std::vector<Row> rows = {
        {"nothing changed", byRank, {a1, b2}, {a1, b2}, {}},
        {"one added in the middle", byRank, {a1, c3}, {a1, b2, c3}, {{DocumentChangeType::added, "b", -1, 1}}},
        {"one removed", byRank, {a1, b2, c3}, {a1, c3}, {{DocumentChangeType::removed, "b", 1, -1}}},
        {"modified in place",
         byRank,
         {a1, b2},
         {a1, doc("b", {{"rank", 2}, {"x", true}})},
         {{DocumentChangeType::modified, "b", 1, 1}}},
        {"modified and moved to the front",
         byRank,
         {a1, b2, c3},
         {doc("c", {{"rank", 0}}), a1, b2},
         {{DocumentChangeType::modified, "c", 2, 0}}},
        {"several at once",
         byRank,
         {a1, b2, c3},
         {b2, d4, doc("a", {{"rank", 5}})},
         {{DocumentChangeType::removed, "c", 2, -1},
          {DocumentChangeType::added, "d", -1, 2},
          {DocumentChangeType::modified, "a", 0, 2}}},
        {"descending order",
         byRankDown,
         {c3, a1},
         {d4, c3, b2, a1},
         {{DocumentChangeType::added, "d", -1, 0}, {DocumentChangeType::added, "b", -1, 2}}},
        {"ties broken by path",
         byRank,
         {doc("a", {{"rank", 1}}), doc("c", {{"rank", 1}})},
         {doc("a", {{"rank", 1}}), doc("b", {{"rank", 1}}), doc("c", {{"rank", 1}})},
         {{DocumentChangeType::added, "b", -1, 1}}},
    };
    const cloud::SnapshotMetadata metadata{true, false};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto changes = queryChanges(row.query, row.previous, row.current, metadata);
        ASSERT_EQ(changes.size(), row.changes.size());
        for (std::size_t at = 0; at < changes.size(); ++at) {
            SCOPED_TRACE("change " + std::to_string(at));
            EXPECT_EQ(changes[at].type, row.changes[at].type);
            EXPECT_EQ(changes[at].document.reference.id(), row.changes[at].id);
            EXPECT_EQ(changes[at].oldIndex, row.changes[at].oldIndex);
            EXPECT_EQ(changes[at].newIndex, row.changes[at].newIndex);
            EXPECT_EQ(changes[at].document.metadata, metadata);
        }
        std::vector<std::string> expected;
        for (const auto& document : row.current) {
            expected.emplace_back(document.reference.id());
        }
        EXPECT_EQ(replay(row.previous, changes), expected);
    }
}

TEST(QueryChangesTest, OrderingAddsInequalityFieldsAndThePath) {
    const auto query = CloudQuery::collection(CollectionReference("c"))
                           .where("z", cloud::FilterOp::greaterThan, 0)
                           .where("a", cloud::FilterOp::notEqual, 5);
    const QueryOrdering ordering(query);
    ASSERT_EQ(ordering.orders().size(), 3U);
    EXPECT_EQ(ordering.orders()[0].field.toString(), "a");
    EXPECT_EQ(ordering.orders()[1].field.toString(), "z");
    EXPECT_TRUE(ordering.orders()[2].field.isDocumentId());

    const QueryOrdering descending(
        CloudQuery::collection(CollectionReference("c")).orderBy("n", cloud::Direction::descending));
    // Equal values: the path decides, in the direction of the last orderBy.
    EXPECT_TRUE(descending.before(doc("b", {{"n", 1}}), doc("a", {{"n", 1.0}})));
    EXPECT_TRUE(descending.before(doc("a", {{"n", 2}}), doc("b", {{"n", 1}})));
}

}  // namespace
}  // namespace quorvel::cloud_local
