#include "core/preferences/preference_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

struct ParseCase {
    const char* name;
    PreferenceType type;
    const char* text;
    std::optional<PreferenceValue> expected;
};

TEST(PreferenceTextTest, ParsesOnlyExactValues) {
    const std::vector<ParseCase> rows = {
        {"bool true", PreferenceType::Bool, "true", PreferenceValue(true)},
        {"bool false", PreferenceType::Bool, "false", PreferenceValue(false)},
        {"bool is case-sensitive", PreferenceType::Bool, "True", std::nullopt},
        {"bool is not a number", PreferenceType::Bool, "1", std::nullopt},
        {"int", PreferenceType::Int, "-42", PreferenceValue(std::int64_t{-42})},
        {"int max", PreferenceType::Int, "9223372036854775807",
         PreferenceValue(std::numeric_limits<std::int64_t>::max())},
        {"int overflow", PreferenceType::Int, "9223372036854775808", std::nullopt},
        {"int trailing junk", PreferenceType::Int, "12abc", std::nullopt},
        {"int leading space", PreferenceType::Int, " 12", std::nullopt},
        {"int leading plus", PreferenceType::Int, "+12", std::nullopt},
        {"int empty", PreferenceType::Int, "", std::nullopt},
        {"double", PreferenceType::Double, "0.1", PreferenceValue(0.1)},
        {"double exponent", PreferenceType::Double, "-2.5e-3", PreferenceValue(-2.5e-3)},
        {"double integral text", PreferenceType::Double, "3", PreferenceValue(3.0)},
        {"double infinity", PreferenceType::Double, "-inf", PreferenceValue(-std::numeric_limits<double>::infinity())},
        {"double junk", PreferenceType::Double, "1.5x", std::nullopt},
        {"string keeps everything", PreferenceType::String, " a=b, c ", PreferenceValue(std::string(" a=b, c "))},
        {"string list has no text form", PreferenceType::StringList, "a,b", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(parsePreferenceScalar(row.type, row.text), row.expected) << row.name;
    }
    const auto nan = parsePreferenceScalar(PreferenceType::Double, "nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(std::get<double>(*nan)));
}

TEST(PreferenceTextTest, FormattedScalarsReadBackUnchanged) {
    const std::vector<PreferenceValue> values = {
        PreferenceValue(true),
        PreferenceValue(false),
        PreferenceValue(std::numeric_limits<std::int64_t>::min()),
        PreferenceValue(0.1 + 0.2),  // needs all 17 digits
        PreferenceValue(1e300),
        PreferenceValue(std::numeric_limits<double>::denorm_min()),
        PreferenceValue(std::string("")),
        PreferenceValue(std::string("héllo\nworld")),
    };
    for (const auto& value : values) {
        const std::string text = formatPreferenceScalar(value);
        EXPECT_EQ(parsePreferenceScalar(preferenceTypeOf(value), text), value) << text;
    }
    EXPECT_EQ(formatPreferenceScalar(PreferenceValue(0.5)), "0.5");
    EXPECT_THROW((void)formatPreferenceScalar(PreferenceValue(std::vector<std::string>{"a"})), std::invalid_argument);
}

TEST(PreferenceTextTest, TypeNamesRoundTrip) {
    for (const auto type : {PreferenceType::Bool, PreferenceType::Int, PreferenceType::Double, PreferenceType::String,
                            PreferenceType::StringList}) {
        EXPECT_EQ(parsePreferenceType(preferenceTypeName(type)), type) << preferenceTypeName(type);
    }
    EXPECT_EQ(parsePreferenceType("Bool"), std::nullopt);
    EXPECT_EQ(preferenceTypeOf(PreferenceValue(std::vector<std::string>{})), PreferenceType::StringList);
}

}  // namespace
}  // namespace quorvel
