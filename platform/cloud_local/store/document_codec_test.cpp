#include "cloud_local/store/document_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudBytes;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::DocumentReference;

CloudValue nested(int depth) {
    CloudValue value = 1;
    for (int i = 0; i < depth; ++i) {
        value = CloudMap{{"n", value}};
    }
    return value;
}

TEST(DocumentCodecTest, RoundTripsEveryValueExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, CloudValue>> cases = {
        {"null", nullptr},
        {"false", false},
        {"true", true},
        {"zero", 0},
        {"int min", std::numeric_limits<std::int64_t>::min()},
        {"int max", std::numeric_limits<std::int64_t>::max()},
        {"negative int", -12345},
        {"double", 1.5},
        {"negative zero", -0.0},
        {"NaN", nan},
        {"infinity", -inf},
        {"denormal", std::numeric_limits<double>::denorm_min()},
        {"timestamp min", CloudTimestamp{CloudTimestamp::kMinMicros}},
        {"timestamp max", CloudTimestamp{CloudTimestamp::kMaxMicros}},
        {"empty string", ""},
        {"string with NUL", std::string("a\0b", 3)},
        {"utf8", "Caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"bytes", CloudBytes{0, 255, 7}},
        {"empty bytes", CloudBytes{}},
        {"reference", DocumentReference("users/u1/notes/n2")},
        {"empty array", CloudArray{}},
        {"mixed array", CloudArray{1, 1.0, "x", nullptr, CloudArray{CloudMap{{"k", true}}}}},
        {"empty map", CloudMap{}},
        {"deepest allowed", nested(CloudValue::kMaxNestingDepth - 1)},
        {"long string", std::string(100000, 'q')},
    };
    for (const auto& [name, value] : cases) {
        const CloudMap document{{"field", value}, {"other", 2}};
        const std::string encoded = DocumentCodec::encode(document);
        const CloudMap decoded = DocumentCodec::decode(encoded);
        EXPECT_EQ(decoded, document) << name;
        // -0.0 and NaN survive exactly, not merely as equivalent values.
        if (const auto* d = value.tryAs<double>()) {
            EXPECT_EQ(std::signbit(decoded.at("field").as<double>()), std::signbit(*d)) << name;
        }
        EXPECT_TRUE(decoded.at("field").isInteger() == value.isInteger()) << name;
    }
}

TEST(DocumentCodecTest, RefusesSentinels) {
    EXPECT_THROW(DocumentCodec::encode(CloudMap{{"t", cloud::FieldValue::serverTimestamp()}}), cloud::DatabaseFailure);
}

TEST(DocumentCodecTest, CorruptBytesThrowInsteadOfCrashing) {
    const std::string good = DocumentCodec::encode(
        CloudMap{{"a", "text"}, {"b", CloudArray{1, 2}}, {"c", DocumentReference("x/y")}, {"d", 2.5}});
    const std::string deep = DocumentCodec::encode(CloudMap{{"n", nested(CloudValue::kMaxNestingDepth)}});
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"wrong format", std::string("\x02\x00", 2)},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"unknown tag", std::string("\x01\x01\x01" "a" "\x63", 5)},
        {"count beyond end", std::string("\x01\xff\xff\xff\x0f", 5)},
        {"string length beyond end", std::string("\x01\x01\x01" "a" "\x06\x7f" "ab", 8)},
        {"keys out of order", std::string("\x01\x02\x01" "b" "\x00\x01" "a" "\x00", 9)},
        {"repeated key", std::string("\x01\x02\x01" "a" "\x00\x01" "a" "\x00", 9)},
        {"reference not a document", std::string("\x01\x01\x01" "r" "\x08\x01" "x", 7)},
        {"varint not minimal", std::string("\x01\x01\x01" "i" "\x03\x80\x00", 7)},
        {"varint overflow", std::string("\x01\x01\x01" "i" "\x03\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 15)},
        {"timestamp out of range", std::string("\x01\x01\x01" "t" "\x05\xfe\xff\xff\xff\xff\xff\xff\xff\xff\x01", 15)},
        {"nesting too deep", deep},
    };
    for (const auto& [name, bytes] : cases) {
        try {
            DocumentCodec::decode(bytes);
            ADD_FAILURE() << name << ": accepted";
        } catch (const cloud::DatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), "internal") << name;
        }
    }
}

}  // namespace
}  // namespace quorvel::cloud_local
