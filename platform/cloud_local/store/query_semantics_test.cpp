// One table of queries over a small fixture, each answered three ways that must agree: the
// store's planner (with and without a composite index) and the in-memory reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud_local/store/document_store.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudQuery;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::CollectionReference;
using cloud::Direction;
using cloud::DocumentReference;
using cloud::FieldPath;
using cloud::FilterOp;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<StoredDocument> fixture() {
    const auto doc = [](std::string path, CloudMap data) {
        return StoredDocument{std::move(path), std::move(data), {}, {}, 1};
    };
    return {
        doc("items/a", {{"n", 1}, {"s", "x"}, {"tags", CloudArray{"red", "blue"}}, {"m", CloudMap{{"k", 1}}}}),
        doc("items/b", {{"n", 2.0}, {"s", "y"}, {"tags", CloudArray{"blue"}}, {"m", CloudMap{{"k", 2}}}}),
        doc("items/c", {{"n", 2}, {"s", "y"}, {"tags", CloudArray{}}}),
        doc("items/d", {{"n", "2"}, {"s", "z"}}),
        doc("items/e", {{"n", nullptr}, {"s", "x"}, {"tags", "red"}}),
        doc("items/f", {{"n", kNaN}}),
        doc("items/g", {{"s", "w"}, {"tags", CloudArray{"green", 2}}}),
        doc("items/h", {{"n", 3.5}, {"s", "x"}, {"m", CloudMap{{"k", 1}, {"j", true}}}}),
        doc("items/i", {{"n", -1}, {"s", "y"}, {"tags", CloudArray{2.0, "red"}}}),
        doc("items/j", {{"n", 3}, {"s", "x"}, {"t", CloudTimestamp{5}}}),
        doc("items/k", {{"n", 2}, {"s", "x"}}),
        doc("other/x", {{"n", 1}, {"s", "x"}}),
        doc("users/u1/items/p", {{"n", 2}, {"s", "x"}}),
        doc("users/u2/items/q", {{"n", 7}, {"s", "y"}}),
        doc("users/u2/things/r", {{"n", 7}, {"s", "y"}}),
    };
}

std::vector<std::string> ids(const std::vector<StoredDocument>& documents) {
    std::vector<std::string> out;
    for (const auto& document : documents) {
        out.emplace_back(CollectionReference::lastSegment(document.path));
    }
    return out;
}

CloudQuery items() { return CloudQuery::collection(CollectionReference("items")); }

struct QueryCase {
    const char* name;
    CloudQuery query;
    std::vector<std::string> expected;
};

std::vector<QueryCase> cases() {
    const auto ref = [](const char* path) { return CloudValue(DocumentReference(path)); };
    const auto snapshotOf = [](const char* path) {
        for (const auto& document : fixture()) {
            if (document.path == path) {
                return cloud::CloudDocumentSnapshot{DocumentReference(path), true, document.data, {}};
            }
        }
        return cloud::CloudDocumentSnapshot{DocumentReference(path), false, {}, {}};
    };
    const FieldPath name = FieldPath::documentId();
    return {
        {"everything by path", items(), {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
        {"== matches 2 and 2.0", items().where("n", FilterOp::equal, 2), {"b", "c", "k"}},
        {"== is type-bounded", items().where("n", FilterOp::equal, "2"), {"d"}},
        {"== null", items().where("n", FilterOp::equal, nullptr), {"e"}},
        {"== NaN", items().where("n", FilterOp::equal, kNaN), {"f"}},
        {"!= orders by the field, skips missing and null", items().where("n", FilterOp::notEqual, 2),
         {"f", "i", "a", "j", "h", "d"}},
        {"> on numbers skips strings", items().where("n", FilterOp::greaterThan, 1), {"b", "c", "k", "j", "h"}},
        {">= with orderBy desc", items().where("n", FilterOp::greaterThanOrEqual, 2).orderBy("n", Direction::descending),
         {"h", "j", "k", "c", "b"}},
        {"< includes NaN, which sorts first", items().where("n", FilterOp::lessThan, 2), {"f", "i", "a"}},
        {"range on both sides", items().where("n", FilterOp::greaterThanOrEqual, 2).where("n", FilterOp::lessThanOrEqual, 3),
         {"b", "c", "k", "j"}},
        {"in", items().where("s", FilterOp::in, CloudArray{"x", "w"}), {"a", "e", "g", "h", "j", "k"}},
        {"not-in skips missing and null", items().where("n", FilterOp::notIn, CloudArray{2, 1}),
         {"f", "i", "j", "h", "d"}},
        {"not-in with null matches nothing", items().where("n", FilterOp::notIn, CloudArray{nullptr}), {}},
        {"array-contains", items().where("tags", FilterOp::arrayContains, "red"), {"a", "i"}},
        {"array-contains a number of either type", items().where("tags", FilterOp::arrayContains, 2), {"g", "i"}},
        {"array-contains-any", items().where("tags", FilterOp::arrayContainsAny, CloudArray{"blue", 2}),
         {"a", "b", "g", "i"}},
        {"nested field", items().where("m.k", FilterOp::equal, 1), {"a", "h"}},
        {"orderBy a map", items().orderBy("m"), {"h", "a", "b"}},
        {"orderBy skips missing, limit", items().orderBy("n").limit(3), {"e", "f", "i"}},
        {"limitToLast", items().orderBy("n").limitToLast(2), {"h", "d"}},
        {"startAfter value, descending", items().orderBy("n", Direction::descending).startAfter({2}),
         {"a", "i", "f", "e"}},
        {"startAt value and id", items().orderBy("n").orderBy(name).startAt({2, "c"}), {"c", "k", "j", "h", "d"}},
        {"endBefore", items().orderBy("n").endBefore({2}), {"e", "f", "i", "a"}},
        {"endAt descending", items().orderBy("n", Direction::descending).endAt({3}), {"d", "h", "j"}},
        {"startAt snapshot", items().orderBy("n").startAt(snapshotOf("items/k")), {"k", "j", "h", "d"}},
        {"startAfter snapshot with limitToLast",
         items().orderBy("n").startAfter(snapshotOf("items/c")).limitToLast(2), {"h", "d"}},
        {"two orders, limit", items().orderBy("s").orderBy("n", Direction::descending).limit(4),
         {"h", "j", "k", "a"}},
        {"equality then order desc", items().where("s", FilterOp::equal, "x").orderBy("n", Direction::descending),
         {"h", "j", "k", "a", "e"}},
        {"equality, range, order desc",
         items().where("s", FilterOp::equal, "y").where("n", FilterOp::greaterThan, 0).orderBy("n", Direction::descending),
         {"c", "b"}},
        {"equality with limitToLast",
         items().where("s", FilterOp::equal, "x").orderBy("n").limitToLast(2), {"j", "h"}},
        {"equality with limit and cursor",
         items().where("s", FilterOp::equal, "x").orderBy("n", Direction::descending).startAfter({3}).limit(2),
         {"k", "a"}},
        {"two equalities", items().where("n", FilterOp::equal, 2).where("s", FilterOp::equal, "x"), {"k"}},
        {"inequalities on two fields order by both",
         items().where("s", FilterOp::greaterThan, "x").where("n", FilterOp::greaterThan, 1), {"b", "c"}},
        {"time stamps", items().where("t", FilterOp::greaterThan, CloudTimestamp{0}), {"j"}},
        {"document id range", items().where(name, FilterOp::greaterThanOrEqual, "h"), {"h", "i", "j", "k"}},
        {"document id in", items().where(name, FilterOp::in, CloudArray{"b", ref("items/z")}), {"b"}},
        {"document id equality", items().where(name, FilterOp::equal, ref("items/c")), {"c"}},
        {"order by document id descending", items().where("n", FilterOp::equal, 2).orderBy(name, Direction::descending),
         {"k", "c", "b"}},
        {"collection group", CloudQuery::collectionGroup("items").where("n", FilterOp::equal, 2),
         {"b", "c", "k", "p"}},
        {"collection group ordered", CloudQuery::collectionGroup("items").orderBy("n", Direction::descending).limit(2),
         {"d", "q"}},
        {"collection group by document path",
         CloudQuery::collectionGroup("items").where(name, FilterOp::greaterThan, "users/u1/items/p"), {"q"}},
        {"a nested collection", CloudQuery::collection(CollectionReference("users/u2/items")), {"q"}},
    };
}

class QuerySemanticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& document : fixture()) {
            plain_.put(document);
            indexed_.put(document);
        }
        indexed_.addIndex(IndexDefinition{"items", {{FieldPath::parse("s")}, {FieldPath::parse("n"), Direction::descending}}});
        indexed_.addIndex(IndexDefinition{"items", {{FieldPath::parse("n")}}});
    }

    SqliteDatabase plainDb_{std::string(SqliteDatabase::kInMemory)};
    SqliteDatabase indexedDb_{std::string(SqliteDatabase::kInMemory)};
    DocumentStore plain_{plainDb_};
    DocumentStore indexed_{indexedDb_};
};

TEST_F(QuerySemanticsTest, StoreAndMemoryAgreeWithTheExpectedResults) {
    for (const auto& [caseName, query, expected] : cases()) {
        EXPECT_EQ(ids(runQueryInMemory(query, fixture())), expected) << caseName << " (in memory)";
        EXPECT_EQ(ids(plain_.runQuery(query)), expected) << caseName << " (store)";
        EXPECT_EQ(ids(indexed_.runQuery(query)), expected) << caseName << " (store with composite indexes)";
        for (const auto& document : fixture()) {
            const bool returned = std::find(expected.begin(), expected.end(),
                                            std::string(CollectionReference::lastSegment(document.path))) != expected.end();
            if (!query.limitCount() && returned) {
                EXPECT_TRUE(queryMatches(query, document)) << caseName << ": " << document.path;
            }
        }
    }
}

TEST_F(QuerySemanticsTest, RunTimeRefusals) {
    const std::vector<std::pair<const char*, CloudQuery>> refused = {
        {"limitToLast without orderBy", items().limitToLast(1)},
        {"group document id of odd segments",
         CloudQuery::collectionGroup("items").where(FieldPath::documentId(), FilterOp::equal, "items")},
        {"snapshot lacking the order field",
         items().orderBy("t").startAt(cloud::CloudDocumentSnapshot{DocumentReference("items/a"), true, {{"n", 1}}, {}})},
    };
    for (const auto& [caseName, query] : refused) {
        try {
            plain_.runQuery(query);
            ADD_FAILURE() << caseName << ": accepted";
        } catch (const cloud::DatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), "invalid-argument") << caseName;
        }
    }
}

TEST_F(QuerySemanticsTest, PlannerWalksAMatchingCompositeIndex) {
    const auto before = indexed_.queryStatistics();
    indexed_.runQuery(items().where("s", FilterOp::equal, "x").orderBy("n", Direction::descending).limit(2));
    indexed_.runQuery(items().where("s", FilterOp::equal, "x").orderBy("n").limitToLast(2));
    EXPECT_EQ(indexed_.queryStatistics().indexWalks, before.indexWalks + 2);

    const auto plainBefore = plain_.queryStatistics();
    plain_.runQuery(items().where("s", FilterOp::equal, "x").orderBy("n", Direction::descending).limit(2));
    EXPECT_EQ(plain_.queryStatistics().candidateLookups, plainBefore.candidateLookups + 1)
        << "without the composite index the equality's single-field entries give candidates";
    plain_.runQuery(items().where("tags", FilterOp::arrayContains, "red"));
    EXPECT_EQ(plain_.queryStatistics().candidateLookups, plainBefore.candidateLookups + 2);
    plain_.runQuery(items().orderBy("n").limit(1));
    EXPECT_EQ(plain_.queryStatistics().collectionScans, plainBefore.collectionScans)
        << "an order on one field walks that field's entries";
}

}  // namespace
}  // namespace quorvel::cloud_local
