#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud_local/store/document_store.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::DocumentReference;
using cloud::FieldPath;
using cloud::FieldValue;
using cloud::SetOptions;
using cloud::WriteKind;
using cloud::WriteOperation;

const CloudTimestamp kNow{1700000000000000};
const auto kMaxInt = std::numeric_limits<std::int64_t>::max();
const auto kMinInt = std::numeric_limits<std::int64_t>::min();

WriteOperation set(CloudMap data, SetOptions options = {}) {
    return WriteOperation{WriteKind::set, DocumentReference("c/d"), std::move(data), std::move(options), {}};
}

WriteOperation update(cloud::FieldUpdates updates) {
    return WriteOperation{WriteKind::update, DocumentReference("c/d"), {}, {}, std::move(updates)};
}

FieldPath path(const char* text) { return FieldPath::parse(text); }

struct WriteCase {
    const char* name;
    std::optional<CloudMap> existing;
    WriteOperation write;
    std::optional<CloudMap> expected;
};

TEST(ApplyWriteTest, WritesAndSentinels) {
    const CloudMap existing{{"a", 1}, {"m", CloudMap{{"x", 1}, {"y", 2}}}, {"list", CloudArray{1, "two", nullptr}},
                            {"f", 1.5}, {"s", "text"}};
    const std::vector<WriteCase> cases = {
        {"set replaces", existing, set({{"b", 2}}), CloudMap{{"b", 2}}},
        {"set creates", std::nullopt, set({{"b", 2}}), CloudMap{{"b", 2}}},
        {"merge keeps other fields and deep-merges maps", existing,
         set({{"m", CloudMap{{"y", 3}, {"z", 4}}}, {"b", true}}, SetOptions::mergeAll()),
         CloudMap{{"a", 1}, {"b", true}, {"m", CloudMap{{"x", 1}, {"y", 3}, {"z", 4}}}, {"list", CloudArray{1, "two", nullptr}},
                  {"f", 1.5}, {"s", "text"}}},
        {"merge with an empty map replaces the map", CloudMap{{"m", CloudMap{{"x", 1}}}},
         set({{"m", CloudMap{}}}, SetOptions::mergeAll()), CloudMap{{"m", CloudMap{}}}},
        {"merge deletes", CloudMap{{"a", 1}, {"m", CloudMap{{"x", 1}, {"y", 2}}}},
         set({{"a", FieldValue::deleteField()}, {"m", CloudMap{{"x", FieldValue::deleteField()}}}}, SetOptions::mergeAll()),
         CloudMap{{"m", CloudMap{{"y", 2}}}}},
        {"merge fields writes only the listed paths", CloudMap{{"a", 1}, {"b", 2}, {"m", CloudMap{{"x", 1}, {"y", 2}}}},
         set({{"a", 10}, {"b", 20}, {"m", CloudMap{{"x", 5}}}}, SetOptions::mergeOnly({path("a"), path("m.x")})),
         CloudMap{{"a", 10}, {"b", 2}, {"m", CloudMap{{"x", 5}, {"y", 2}}}}},
        {"merge fields replaces a listed map", CloudMap{{"m", CloudMap{{"x", 1}, {"y", 2}}}},
         set({{"m", CloudMap{{"x", 5}}}}, SetOptions::mergeOnly({path("m")})), CloudMap{{"m", CloudMap{{"x", 5}}}}},
        {"merge fields deletes a listed path missing from the data", CloudMap{{"a", 1}, {"b", 2}},
         set({{"b", 3}}, SetOptions::mergeOnly({path("a"), path("b")})), CloudMap{{"b", 3}}},
        {"merge fields ignores unlisted sentinels", CloudMap{{"a", 1}},
         set({{"a", 2}, {"t", FieldValue::serverTimestamp()}}, SetOptions::mergeOnly({path("a")})), CloudMap{{"a", 2}}},
        {"update by dotted path makes maps", CloudMap{{"a", 1}},
         update({{path("m.n.o"), 5}, {path("a"), 2}}), CloudMap{{"a", 2}, {"m", CloudMap{{"n", CloudMap{{"o", 5}}}}}}},
        {"update replaces a non-map on the way", CloudMap{{"a", 1}}, update({{path("a.b"), 5}}),
         CloudMap{{"a", CloudMap{{"b", 5}}}}},
        {"update replaces a map value whole", CloudMap{{"m", CloudMap{{"x", 1}, {"y", 2}}}},
         update({{path("m"), CloudMap{{"z", 3}}}}), CloudMap{{"m", CloudMap{{"z", 3}}}}},
        {"update deletes", existing, update({{path("m.x"), FieldValue::deleteField()}, {path("a"), FieldValue::deleteField()}}),
         CloudMap{{"m", CloudMap{{"y", 2}}}, {"list", CloudArray{1, "two", nullptr}}, {"f", 1.5}, {"s", "text"}}},
        {"server time stamp", CloudMap{}, set({{"t", FieldValue::serverTimestamp()}, {"m", CloudMap{{"u", FieldValue::serverTimestamp()}}}}),
         CloudMap{{"t", kNow}, {"m", CloudMap{{"u", kNow}}}}},
        {"array union appends missing, 1.0 equals 1, null equals null", existing,
         update({{path("list"), FieldValue::arrayUnion({1.0, "three", nullptr, "three"})}}),
         CloudMap{{"a", 1}, {"m", CloudMap{{"x", 1}, {"y", 2}}}, {"list", CloudArray{1, "two", nullptr, "three"}},
                  {"f", 1.5}, {"s", "text"}}},
        {"array union on a non-array", CloudMap{{"l", 5}}, update({{path("l"), FieldValue::arrayUnion({1, 1})}}),
         CloudMap{{"l", CloudArray{1}}}},
        {"array remove removes every equal element", CloudMap{{"l", CloudArray{1, 2.0, 1.0, "1", 3}}},
         update({{path("l"), FieldValue::arrayRemove({1, 2})}}), CloudMap{{"l", CloudArray{"1", 3}}}},
        {"array remove on a missing field", CloudMap{}, set({{"l", FieldValue::arrayRemove({1})}}, SetOptions::mergeAll()),
         CloudMap{{"l", CloudArray{}}}},
        {"increment ints", CloudMap{{"n", 5}}, update({{path("n"), FieldValue::increment(std::int64_t{3})}}),
         CloudMap{{"n", 8}}},
        {"increment saturates up", CloudMap{{"n", kMaxInt - 1}}, update({{path("n"), FieldValue::increment(std::int64_t{5})}}),
         CloudMap{{"n", kMaxInt}}},
        {"increment saturates down", CloudMap{{"n", kMinInt + 1}},
         update({{path("n"), FieldValue::increment(std::int64_t{-5})}}), CloudMap{{"n", kMinInt}}},
        {"increment by a double", CloudMap{{"n", 5}}, update({{path("n"), FieldValue::increment(0.5)}}),
         CloudMap{{"n", 5.5}}},
        {"increment a double by an int", CloudMap{{"n", 1.5}}, update({{path("n"), FieldValue::increment(std::int64_t{1})}}),
         CloudMap{{"n", 2.5}}},
        {"increment a non-number", CloudMap{{"n", "x"}}, update({{path("n"), FieldValue::increment(std::int64_t{2})}}),
         CloudMap{{"n", 2}}},
        {"increment a missing field in a set", std::nullopt, set({{"n", FieldValue::increment(1.5)}}),
         CloudMap{{"n", 1.5}}},
        {"merge keeps the field a transform reads", CloudMap{{"n", 1}},
         set({{"n", FieldValue::increment(std::int64_t{1})}}, SetOptions::mergeAll()), CloudMap{{"n", 2}}},
        {"remove", existing, WriteOperation{WriteKind::remove, DocumentReference("c/d"), {}, {}, {}}, std::nullopt},
    };
    for (const auto& [name, before, write, expected] : cases) {
        EXPECT_EQ(applyWrite(before, write, kNow), expected) << name;
    }
}

TEST(ApplyWriteTest, UpdateOfAMissingDocumentIsNotFound) {
    try {
        applyWrite(std::nullopt, update({{path("a"), 1}}), kNow);
        FAIL() << "accepted";
    } catch (const cloud::DatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), "not-found");
        EXPECT_EQ(failure.message(), "No document to update: c/d");
    }
}

}  // namespace
}  // namespace quorvel::cloud_local
