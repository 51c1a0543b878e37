#include "cloud/write_batch.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"

namespace quorvel::cloud {
namespace {

const DocumentReference kDoc("users/u1");

TEST(WriteBatchLimit, The501stWriteFailsWithTheHostedText) {
    WriteBatch batch;
    for (std::size_t i = 0; i < WriteBatch::kMaxWrites; ++i) {
        batch.set(CollectionReference("docs").doc("d" + std::to_string(i)), {{"i", i}});
    }
    try {
        batch.remove(kDoc);
        FAIL() << "501st write accepted";
    } catch (const DatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), "invalid-argument");
        EXPECT_EQ(failure.message(), "maximum 500 writes allowed per request");
    }
    EXPECT_EQ(batch.size(), WriteBatch::kMaxWrites);
}

TEST(WriteValidation, RefusesDataTheHostedClientRefuses) {
    struct Case {
        const char* name;
        std::function<void(WriteBatch&)> write;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"delete in plain set", [](WriteBatch& b) { b.set(kDoc, {{"a", FieldValue::deleteField()}}); }, false},
        {"delete in merge set",
         [](WriteBatch& b) { b.set(kDoc, {{"a", FieldValue::deleteField()}}, SetOptions::mergeAll()); }, true},
        {"delete nested in merge set",
         [](WriteBatch& b) {
             b.set(kDoc, {{"m", CloudMap{{"a", FieldValue::deleteField()}}}}, SetOptions::mergeAll());
         },
         true},
        {"server time inside array", [](WriteBatch& b) { b.set(kDoc, {{"a", CloudArray{FieldValue::serverTimestamp()}}}); },
         false},
        {"empty field name", [](WriteBatch& b) { b.set(kDoc, {{"", 1}}); }, false},
        {"merge field missing from data",
         [](WriteBatch& b) { b.set(kDoc, {{"a", 1}}, SetOptions::mergeOnly({FieldPath::parse("b")})); }, false},
        {"nested merge field present",
         [](WriteBatch& b) {
             b.set(kDoc, {{"a", CloudMap{{"b", 1}}}}, SetOptions::mergeOnly({FieldPath::parse("a.b")}));
         },
         true},
        {"update top-level delete", [](WriteBatch& b) { b.update(kDoc, {{FieldPath::parse("a.b"), FieldValue::deleteField()}}); },
         true},
        {"update nested delete",
         [](WriteBatch& b) { b.update(kDoc, {{FieldPath::parse("a"), CloudMap{{"b", FieldValue::deleteField()}}}}); },
         false},
        {"update without fields", [](WriteBatch& b) { b.update(kDoc, {}); }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WriteBatch batch;
        if (row.valid) {
            EXPECT_NO_THROW(row.write(batch));
            EXPECT_EQ(batch.size(), 1U);
        } else {
            EXPECT_THROW(row.write(batch), DatabaseFailure);
            EXPECT_TRUE(batch.empty());
        }
    }
}

TEST(WriteValidation, CountsUpdatePathsTowardsTheNestingLimit) {
    CloudValue deep = 1;
    for (int i = 0; i < CloudValue::kMaxNestingDepth; ++i) {
        deep = CloudMap{{"x", deep}};
    }
    WriteBatch batch;
    EXPECT_NO_THROW(batch.set(kDoc, deep.as<CloudMap>()));
    EXPECT_NO_THROW(batch.update(kDoc, {{FieldPath::parse("a"), deep}}));
    EXPECT_THROW(batch.update(kDoc, {{FieldPath::parse("a.b"), deep}}), DatabaseFailure);
}

}  // namespace
}  // namespace quorvel::cloud
