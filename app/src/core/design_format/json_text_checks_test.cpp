#include "core/design_format/json_text_checks.h"

#include <gtest/gtest.h>

namespace quorvel::design_format {
namespace {

TEST(JsonTextChecks, MeasuresNestingOutsideStrings) {
    EXPECT_TRUE(jsonNestingWithin(R"({"a":[[1]]})", 3));
    EXPECT_FALSE(jsonNestingWithin(R"({"a":[[1]]})", 2));
    EXPECT_TRUE(jsonNestingWithin(R"({"a":"[[[[\"[["})", 1));
    EXPECT_TRUE(jsonNestingWithin("[][][][]", 1));
}

}  // namespace
}  // namespace quorvel::design_format
