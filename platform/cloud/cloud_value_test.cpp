#include "cloud/cloud_value.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"

namespace quorvel::cloud {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct OrderCase {
    const char* name;
    CloudValue lower;
    CloudValue higher;
};

TEST(CloudValueOrder, FollowsTheHostedCrossTypeOrder) {
    const std::vector<OrderCase> cases = {
        {"null < false", nullptr, false},
        {"false < true", false, true},
        {"true < NaN", true, kNaN},
        {"NaN < -inf", kNaN, -kInf},
        {"-inf < min int", -kInf, std::numeric_limits<std::int64_t>::min()},
        {"int < larger double", 1, 1.5},
        {"double < larger int", 1.5, 2},
        {"max int < 2^63 as double", std::numeric_limits<std::int64_t>::max(), 9223372036854775808.0},
        {"number < timestamp", kInf, CloudTimestamp{-5}},
        {"timestamp < timestamp", CloudTimestamp{1}, CloudTimestamp{2}},
        {"timestamp < string", CloudTimestamp{1}, ""},
        {"strings by UTF-8 bytes", "Z", "a"},
        {"BMP above surrogates < astral", "\xef\xbd\xa1", "\xf0\x9f\x98\x80"},
        {"string < bytes", "zzz", CloudBytes{}},
        {"bytes unsigned", CloudBytes{0x7f}, CloudBytes{0x80}},
        {"bytes < reference", CloudBytes{0xff}, DocumentReference("a/b")},
        {"reference by segment", DocumentReference("a/b"), DocumentReference("a-/b")},
        {"shorter reference first", DocumentReference("a/b"), DocumentReference("a/b/c/d")},
        {"reference < array", DocumentReference("z/z"), CloudArray{}},
        {"array element-wise", CloudArray{1, 3}, CloudArray{2}},
        {"array prefix first", CloudArray{1}, CloudArray{1, 0}},
        {"array < map", CloudArray{CloudMap{}}, CloudMap{}},
        {"map by key first", CloudMap{{"a", 9}}, CloudMap{{"b", 0}}},
        {"map by value", CloudMap{{"a", 1}}, CloudMap{{"a", 2}}},
        {"map prefix first", CloudMap{{"a", 1}}, CloudMap{{"a", 1}, {"b", 0}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(compareCloudValues(row.lower, row.higher) < 0);
        EXPECT_TRUE(compareCloudValues(row.higher, row.lower) > 0);
        EXPECT_FALSE(row.lower == row.higher);
    }
}

struct SameCase {
    const char* name;
    CloudValue a;
    CloudValue b;
    bool exactlyEqual;  // operator==, beside being equivalent in the query order
};

TEST(CloudValueOrder, EquivalenceAndExactEquality) {
    const std::vector<SameCase> cases = {
        {"int and double of same value", 1, 1.0, false},
        {"zero and minus zero", 0.0, -0.0, false},
        {"NaN and NaN", kNaN, kNaN, true},
        {"equal maps", CloudMap{{"a", CloudArray{1, "x"}}}, CloudMap{{"a", CloudArray{1, "x"}}}, true},
        {"maps differing in number type", CloudMap{{"a", 2}}, CloudMap{{"a", 2.0}}, false},
        {"same reference", DocumentReference("u/1"), DocumentReference("u/1"), true},
        {"nulls", nullptr, CloudValue(), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(compareCloudValues(row.a, row.b) == 0);
        EXPECT_EQ(row.a == row.b, row.exactlyEqual);
    }
}

TEST(CloudValueOrder, SentinelsHaveNoOrder) {
    EXPECT_THROW((void)compareCloudValues(FieldValue::serverTimestamp(), 1), DatabaseFailure);
    EXPECT_EQ(FieldValue::increment(std::int64_t{2}), FieldValue::increment(std::int64_t{2}));
    EXPECT_FALSE(FieldValue::increment(std::int64_t{2}) == FieldValue::increment(2.0));
    EXPECT_TRUE(CloudValue(CloudMap{{"a", CloudArray{FieldValue::deleteField()}}}).containsSentinel());
}

TEST(CloudValueJson, RoundTripsEveryType) {
    const CloudMap all = {
        {"null", nullptr},
        {"bool", true},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"double", 0.1},
        {"minusZero", -0.0},
        {"nan", kNaN},
        {"inf", -kInf},
        {"epochBefore", CloudTimestamp{-1}},
        {"earliest", CloudTimestamp{CloudTimestamp::kMinMicros}},
        {"latest", CloudTimestamp{CloudTimestamp::kMaxMicros}},
        {"text", "d\xc3\xa9j\xc3\xa0 \"vu\""},
        {"bytes", CloudBytes{0, 1, 0xfe, 0xff}},
        {"bytes2", CloudBytes{0xab, 0xcd}},
        {"ref", DocumentReference("users/u1/documents/d7")},
        {"nested", CloudArray{CloudArray{}, CloudMap{}, CloudMap{{"a.b", 1}}}},
        {"sentinels", CloudArray{FieldValue::serverTimestamp(), FieldValue::arrayUnion({1, "x"}),
                                 FieldValue::increment(1.5)}},
    };
    const CloudValue value(all);
    const nlohmann::json json = toJson(value);
    EXPECT_EQ(cloudValueFromJson(nlohmann::json::parse(json.dump())), value) << json.dump();
    EXPECT_EQ(json["mapValue"]["fields"]["max"], nlohmann::json({{"integerValue", "9223372036854775807"}}));
    EXPECT_EQ(json["mapValue"]["fields"]["epochBefore"]["timestampValue"], "1969-12-31T23:59:59.999999Z");
    EXPECT_EQ(json["mapValue"]["fields"]["earliest"]["timestampValue"], "0001-01-01T00:00:00.000000Z");
    EXPECT_EQ(json["mapValue"]["fields"]["bytes"]["bytesValue"], "AAH+/w==");
}

TEST(CloudValueJson, RefusesMalformedInput) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not an object", R"(1)"},
        {"two keys", R"({"nullValue": null, "booleanValue": true})"},
        {"unknown key", R"({"floatValue": 1})"},
        {"integer overflow", R"({"integerValue": "9223372036854775808"})"},
        {"integer with sign only", R"({"integerValue": "-"})"},
        {"integer with space", R"({"integerValue": " 1"})"},
        {"double as other text", R"({"doubleValue": "nan"})"},
        {"timestamp with offset", R"({"timestampValue": "2024-01-01T00:00:00+01:00"})"},
        {"timestamp Feb 30", R"({"timestampValue": "2023-02-30T00:00:00Z"})"},
        {"timestamp ten fraction digits", R"({"timestampValue": "2023-02-01T00:00:00.1234567890Z"})"},
        {"timestamp year 0", R"({"timestampValue": "0000-12-31T00:00:00Z"})"},
        {"bad base64", R"({"bytesValue": "AB="})"},
        {"base64 with stray bits", R"({"bytesValue": "AB=="})"},
        {"collection path as reference", R"({"referenceValue": "users"})"},
        {"array without values", R"({"arrayValue": {"items": []}})"},
        {"map fields not an object", R"({"mapValue": {"fields": []}})"},
        {"increment of text", R"({"sentinelValue": {"kind": "increment", "operands": [{"stringValue": "a"}]}})"},
        {"unknown sentinel", R"({"sentinelValue": {"kind": "maximum", "operands": []}})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)cloudValueFromJson(nlohmann::json::parse(text)), DatabaseFailure);
    }
}

TEST(CloudValueJson, RefusesNestingBeyondTheLimit) {
    nlohmann::json json = {{"nullValue", nullptr}};
    for (int i = 0; i < CloudValue::kMaxNestingDepth; ++i) {
        json = {{"arrayValue", {{"values", {json}}}}};
    }
    EXPECT_EQ(cloudValueFromJson(json).nestingDepth(), CloudValue::kMaxNestingDepth);
    json = {{"arrayValue", {{"values", {json}}}}};
    EXPECT_THROW((void)cloudValueFromJson(json), DatabaseFailure);
}

TEST(CloudValueJson, PlainJsonKeepsIntegersAndLosesTypesOnTheWayOut) {
    const auto value = fromPlainJson(nlohmann::json::parse(R"({"n": 3, "d": 3.5, "big": 18446744073709551615,
                                                               "list": [null, "x"]})"));
    const auto& map = value.as<CloudMap>();
    EXPECT_TRUE(map.at("n").isInteger());
    EXPECT_TRUE(map.at("d").isDouble());
    EXPECT_TRUE(map.at("big").isDouble());
    EXPECT_EQ(toPlainJson(CloudValue(CloudMap{{"t", CloudTimestamp{0}}, {"r", DocumentReference("a/b")}})),
              nlohmann::json({{"t", "1970-01-01T00:00:00.000000Z"}, {"r", "a/b"}}));
    EXPECT_THROW((void)toPlainJson(FieldValue::deleteField()), DatabaseFailure);
}

TEST(CloudTimestampText, ParsesFractionsAndCutsToMicroseconds) {
    EXPECT_EQ(parseTimestamp("1970-01-01T00:00:01Z"), CloudTimestamp{1000000});
    EXPECT_EQ(parseTimestamp("1970-01-01T00:00:00.5Z"), CloudTimestamp{500000});
    EXPECT_EQ(parseTimestamp("1970-01-01T00:00:00.123456789Z"), CloudTimestamp{123456});
    EXPECT_EQ(parseTimestamp("2024-02-29T12:34:56.000001Z"), parseTimestamp(formatTimestamp(
                                                                   *parseTimestamp("2024-02-29T12:34:56.000001Z"))));
    EXPECT_FALSE(parseTimestamp("1970-01-01T24:00:00Z"));
    EXPECT_FALSE(parseTimestamp("1970-01-01T00:00:00.Z"));
    EXPECT_THROW((void)formatTimestamp(CloudTimestamp{CloudTimestamp::kMaxMicros + 1}), std::out_of_range);
}

}  // namespace
}  // namespace quorvel::cloud
