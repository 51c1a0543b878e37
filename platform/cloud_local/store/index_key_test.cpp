#include "cloud_local/store/index_key.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cloud/cloud_value.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudBytes;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::DocumentReference;

std::vector<CloudValue> mixedValues() {
    const double inf = std::numeric_limits<double>::infinity();
    const auto intMax = std::numeric_limits<std::int64_t>::max();
    const auto intMin = std::numeric_limits<std::int64_t>::min();
    return {
        nullptr, false, true,
        std::numeric_limits<double>::quiet_NaN(), -inf, intMin, -9007199254740993LL, -9007199254740992.0, -1.5, -1,
        -1.0, -std::numeric_limits<double>::denorm_min(), 0, 0.0, -0.0, std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(), 0.5, 1, 1.0, 1.0000000000000002, 2, 3.5, 9007199254740992.0,
        9007199254740993LL, 9223372036854775807.0, intMax, 1e300, inf,
        CloudTimestamp{CloudTimestamp::kMinMicros}, CloudTimestamp{-1}, CloudTimestamp{0}, CloudTimestamp{1},
        CloudTimestamp{CloudTimestamp::kMaxMicros},
        "", std::string("\0", 1), std::string("\0\0", 2), std::string("\0a", 2), "a", std::string("a\0", 2), "a b",
        "a/b", "ab", "b", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xff",
        CloudBytes{}, CloudBytes{0}, CloudBytes{0, 0}, CloudBytes{1}, CloudBytes{255},
        DocumentReference("a/b"), DocumentReference("a/b/c/d"), DocumentReference("a-b/c"), DocumentReference("a/c"),
        DocumentReference(std::string("a\0/b", 4)), DocumentReference("aa/b"), DocumentReference("b/a"),
        CloudArray{}, CloudArray{nullptr}, CloudArray{1}, CloudArray{1.0, "x"}, CloudArray{1, "x", false},
        CloudArray{2}, CloudArray{"a"}, CloudArray{CloudArray{}}, CloudArray{CloudMap{}},
        CloudMap{}, CloudMap{{"", nullptr}}, CloudMap{{"a", 1}}, CloudMap{{"a", 1}, {"b", 0}}, CloudMap{{"a", 2}},
        CloudMap{{"a", "x"}}, CloudMap{{"b", nullptr}}, CloudMap{{"a", CloudMap{}}},
    };
}

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int keyOrder(const std::string& a, const std::string& b) { return sign(a.compare(b)); }

int valueOrder(const CloudValue& a, const CloudValue& b) {
    const auto order = compareCloudValues(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string describe(const CloudValue& value) { return cloud::toJson(value).dump(); }

TEST(IndexKeyTest, ByteOrderIsTheQueryOrder) {
    const auto values = mixedValues();
    for (const auto& a : values) {
        for (const auto& b : values) {
            EXPECT_EQ(keyOrder(IndexKey::of(a), IndexKey::of(b)), valueOrder(a, b))
                << describe(a) << " vs " << describe(b);
        }
    }
}

// Keys concatenate (composite entries) and invert (descending fields) without changing the
// order of the pairs: no key is a prefix of another.
TEST(IndexKeyTest, ConcatenatedAndInvertedKeysKeepTheOrder) {
    const auto values = mixedValues();
    const CloudValue tails[] = {nullptr, 0, "z", CloudArray{}};
    for (const auto& a : values) {
        for (const auto& b : values) {
            for (const auto& tailA : tails) {
                for (const auto& tailB : tails) {
                    std::string x = IndexKey::of(a);
                    std::string y = IndexKey::of(b);
                    IndexKey::invertFrom(x, 0);
                    IndexKey::invertFrom(y, 0);
                    x += IndexKey::of(tailA);
                    y += IndexKey::of(tailB);
                    int expected = -valueOrder(a, b);
                    if (expected == 0) {
                        expected = valueOrder(tailA, tailB);
                    }
                    ASSERT_EQ(keyOrder(x, y), expected)
                        << describe(a) << "+" << describe(tailA) << " vs " << describe(b) << "+" << describe(tailB);
                }
            }
        }
    }
}

TEST(IndexKeyTest, PathKeyIsTheReferenceKey) {
    EXPECT_EQ(IndexKey::of(DocumentReference("users/u1")), [] {
        std::string key;
        IndexKey::appendPath(key, "users/u1");
        return key;
    }());
}

TEST(IndexKeyTest, PrefixEndBoundsEveryExtension) {
    const std::string prefix = IndexKey::of("abc");
    const std::string end = IndexKey::prefixEnd(prefix);
    EXPECT_LT(prefix + "\xff\xff", end);
    EXPECT_GT(end, prefix);
    EXPECT_EQ(IndexKey::prefixEnd("a\xff"), "b");
    EXPECT_EQ(IndexKey::prefixEnd("\xff\xff"), "");
}

}  // namespace
}  // namespace quorvel::cloud_local
