#include "channels/encodable_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorvel::channels {
namespace {

TEST(EncodableValue, LiteralsPickTheIntendedType) {
    EXPECT_TRUE(EncodableValue("text").holds<std::string>());
    EXPECT_TRUE(EncodableValue(std::string_view("text")).holds<std::string>());
    EXPECT_TRUE(EncodableValue(true).holds<bool>());
    EXPECT_TRUE(EncodableValue(7).holds<std::int32_t>());
    EXPECT_TRUE(EncodableValue(std::int64_t{7}).holds<std::int64_t>());
    EXPECT_TRUE(EncodableValue(0.5).holds<double>());
    EXPECT_TRUE(EncodableValue().isNull());
    EXPECT_FALSE(EncodableValue(false).isNull());
    EXPECT_EQ(EncodableValue("text").get<std::string>(), "text");
    EXPECT_EQ(EncodableValue(7).getIf<std::string>(), nullptr);
}

TEST(EncodableValue, LongValueReadsBothIntegerWidthsOnly) {
    struct Row {
        const char* name;
        EncodableValue value;
        std::optional<std::int64_t> expected;
    };
    const Row rows[] = {
        {"int32", std::int32_t{-5}, -5},
        {"int64", std::int64_t{1} << 40, std::int64_t{1} << 40},
        {"double", 5.0, std::nullopt},
        {"string", "5", std::nullopt},
        {"null", EncodableValue(), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.longValue(), row.expected);
    }
}

TEST(EncodableValue, EqualityDistinguishesTypesAndDoubleBitPatterns) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(EncodableValue(nan) == EncodableValue(nan));
    EXPECT_FALSE(EncodableValue(0.0) == EncodableValue(-0.0));
    EXPECT_FALSE(EncodableValue(std::int32_t{1}) == EncodableValue(std::int64_t{1}));
    EXPECT_FALSE(EncodableValue(std::vector<float>{1.0f}) == EncodableValue(std::vector<double>{1.0}));
    EXPECT_TRUE(EncodableValue(EncodableList{1, "a", EncodableMap{{"k", nan}}}) ==
                EncodableValue(EncodableList{1, "a", EncodableMap{{"k", nan}}}));
    EXPECT_FALSE(EncodableValue(EncodableList{1, "a"}) == EncodableValue(EncodableList{1, "b"}));
}

TEST(EncodableValue, OrderIsByTypeThenContent) {
    // Each value sorts before the next.
    const EncodableValue ascending[] = {
        EncodableValue(),
        false,
        true,
        std::int32_t{-1},
        std::int32_t{2},
        std::int64_t{-5},
        -std::numeric_limits<double>::infinity(),
        -0.0,
        0.0,
        std::numeric_limits<double>::quiet_NaN(),
        "",
        "a",
        "b",
        std::vector<std::uint8_t>{1},
        std::vector<std::int32_t>{},
        std::vector<std::int64_t>{},
        std::vector<float>{},
        std::vector<double>{},
        EncodableList{},
        EncodableList{1},
        EncodableList{1, 1},
        EncodableList{2},
        EncodableMap{},
        EncodableMap{{"a", 1}},
        EncodableMap{{"a", 2}},
        EncodableMap{{"b", 0}},
    };
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i].toDebugString() + " < " + ascending[i + 1].toDebugString());
        EXPECT_TRUE(ascending[i] < ascending[i + 1]);
        EXPECT_FALSE(ascending[i + 1] < ascending[i]);
    }
}

TEST(EncodableValue, MapsKeepKeysThatLookAlikeApart) {
    const EncodableMap map = {
        {"1", "string key"},
        {std::int32_t{1}, "int32 key"},
        {std::int64_t{1}, "int64 key"},
        {0.0, "zero"},
        {-0.0, "negative zero"},
    };
    EXPECT_EQ(map.size(), 5u);
    const EncodableValue* found = findKey(map, "1");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get<std::string>(), "string key");
    EXPECT_EQ(findKey(map, "2"), nullptr);
    EXPECT_EQ(findKey(EncodableMap{{std::int32_t{2}, true}}, "2"), nullptr);
}

TEST(EncodableValue, DebugStringIsJsonLike) {
    struct Row {
        const char* name;
        EncodableValue value;
        std::string expected;
    };
    const Row rows[] = {
        {"null", EncodableValue(), "null"},
        {"bool", true, "true"},
        {"int64", std::int64_t{-9}, "-9"},
        {"whole double keeps a point", 2.0, "2.0"},
        {"fraction", 0.25, "0.25"},
        {"nan", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), "-Infinity"},
        {"escaped string", "a\"b\\c\n\x01", R"("a\"b\\c\n\u0001")"},
        {"utf-8 passes through", "\xC3\xA9", "\"\xC3\xA9\""},
        {"bytes", std::vector<std::uint8_t>{1, 255}, "[1, 255]"},
        {"floats", std::vector<float>{0.5f}, "[0.5]"},
        {"nested", EncodableMap{{"k", EncodableList{1, "x", EncodableValue()}}, {std::int32_t{3}, false}},
         R"({3: false, "k": [1, "x", null]})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.toDebugString(), row.expected);
    }
}

TEST(EncodableValue, DebugStringCutsLongListsShort) {
    const std::string text = EncodableValue(std::vector<std::uint8_t>(1000, 0)).toDebugString();
    EXPECT_LT(text.size(), 400u);
    EXPECT_NE(text.find("... (900 more)]"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvel::channels
