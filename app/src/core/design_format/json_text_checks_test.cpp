#include "core/design_format/json_text_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::design_format {
namespace {

TEST(JsonTextChecks, AcceptsOnlyWellFormedUtf8) {
    struct Case {
        const char* name;
        std::string text;
        bool expected;
    };
    const Case cases[] = {
        {"ascii", "plain", true},
        {"two to four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut sequence", "\xE2\x82", false},
        {"lone continuation", "\x80", false},
        {"bad continuation", "\xE2\x28\xA1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isStrictUtf8(c.text), c.expected);
    }
}

TEST(JsonTextChecks, MeasuresNestingOutsideStrings) {
    EXPECT_TRUE(jsonNestingWithin(R"({"a":[[1]]})", 3));
    EXPECT_FALSE(jsonNestingWithin(R"({"a":[[1]]})", 2));
    EXPECT_TRUE(jsonNestingWithin(R"({"a":"[[[[\"[["})", 1));
    EXPECT_TRUE(jsonNestingWithin("[][][][]", 1));
}

}  // namespace
}  // namespace quorvel::design_format
