#include "cloud/cloud_query.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"

namespace quorvel::cloud {
namespace {

CloudArray numbers(int count) {
    CloudArray values;
    for (int i = 0; i < count; ++i) {
        values.emplace_back(i);
    }
    return values;
}

const CloudQuery kDocs = CloudQuery::collection(CollectionReference("users/u1/documents"));

struct BuildCase {
    const char* name;
    std::function<CloudQuery()> build;
    const char* refusal;  // nullptr when the query is valid; else a part of the message
};

TEST(CloudQueryBuild, ChecksValuesAndOperatorsAsTheHostedClient) {
    const std::vector<BuildCase> cases = {
        {"in with 30 values", [] { return kDocs.where("n", FilterOp::in, numbers(30)); }, nullptr},
        {"in with 31 values", [] { return kDocs.where("n", FilterOp::in, numbers(31)); }, "maximum of 30"},
        {"array-contains-any with 31", [] { return kDocs.where("n", FilterOp::arrayContainsAny, numbers(31)); },
         "maximum of 30"},
        {"not-in with 11", [] { return kDocs.where("n", FilterOp::notIn, numbers(11)); }, "maximum of 10"},
        {"in with empty array", [] { return kDocs.where("n", FilterOp::in, CloudArray{}); }, "non-empty array"},
        {"in with a scalar", [] { return kDocs.where("n", FilterOp::in, 1); }, "non-empty array"},
        {"null with <", [] { return kDocs.where("n", FilterOp::lessThan, nullptr); }, "Null and NaN"},
        {"NaN with ==", [] { return kDocs.where("n", FilterOp::equal, std::nan("")); }, nullptr},
        {"sentinel value", [] { return kDocs.where("n", FilterOp::equal, FieldValue::serverTimestamp()); },
         "Sentinel"},
        {"two array-contains",
         [] { return kDocs.where("a", FilterOp::arrayContains, 1).where("b", FilterOp::arrayContains, 2); },
         "more than one 'array-contains'"},
        {"not-in with !=",
         [] { return kDocs.where("a", FilterOp::notEqual, 1).where("b", FilterOp::notIn, CloudArray{2}); },
         "'not-in' filters with '!='"},
        {"in with array-contains-any",
         [] {
             return kDocs.where("a", FilterOp::in, CloudArray{1}).where("b", FilterOp::arrayContainsAny, CloudArray{2});
         },
         nullptr},
        {"document id as id", [] { return kDocs.where(FieldPath::documentId(), FilterOp::equal, "d1"); }, nullptr},
        {"document id with slash", [] { return kDocs.where(FieldPath::documentId(), FilterOp::equal, "a/b"); },
         "plain document ID"},
        {"document id as number", [] { return kDocs.where(FieldPath::documentId(), FilterOp::in, CloudArray{1}); },
         "valid document ID"},
        {"document id array-contains",
         [] { return kDocs.where(FieldPath::documentId(), FilterOp::arrayContains, "x"); }, "can't perform"},
        {"zero limit", [] { return kDocs.limit(0); }, "positive number"},
        {"cursor longer than orderBy", [] { return kDocs.orderBy("a").startAt({1, 2}); }, "Too many arguments"},
        {"orderBy after cursor", [] { return kDocs.orderBy("a").startAfter({1}).orderBy("b"); }, "before calling"},
        {"missing document cursor",
         [] { return kDocs.orderBy("a").startAfter(CloudDocumentSnapshot{DocumentReference("x/y"), false, {}, {}}); },
         "doesn't exist"},
        {"group id with slash", [] { return CloudQuery::collectionGroup("a/b"); }, "Invalid collection ID"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.refusal == nullptr) {
            EXPECT_NO_THROW((void)row.build());
            continue;
        }
        try {
            (void)row.build();
            ADD_FAILURE() << "not refused";
        } catch (const DatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), "invalid-argument");
            EXPECT_NE(std::string(failure.what()).find(row.refusal), std::string::npos) << failure.what();
        }
    }
}

TEST(CloudQueryBuild, BuildersLeaveTheOriginalUntouched) {
    const CloudQuery base = kDocs.orderBy("createdAt", Direction::descending);
    const CloudQuery paged = base.limit(10).startAfter({5});
    EXPECT_FALSE(base.limitCount().has_value());
    EXPECT_FALSE(base.startCursor().has_value());
    EXPECT_EQ(paged.limitCount(), 10);
    ASSERT_TRUE(paged.startCursor().has_value());
    EXPECT_FALSE(paged.startCursor()->inclusive);
    EXPECT_TRUE(paged.limitToLast(3).limitsToLast());
    EXPECT_FALSE(paged.limitToLast(3).limit(3).limitsToLast());
}

TEST(CloudQueryBuild, LimitToLastNeedsAnOrderWhenRun) {
    EXPECT_THROW(kDocs.limitToLast(2).validateForRun(), DatabaseFailure);
    EXPECT_NO_THROW(kDocs.orderBy("a").limitToLast(2).validateForRun());
}

}  // namespace
}  // namespace quorvel::cloud
