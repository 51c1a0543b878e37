#include "text/json_nesting.h"

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(JsonNesting, CountsArraysAndObjectsOutsideStrings) {
    EXPECT_TRUE(jsonNestingWithin(R"({"a":[[1]]})", 3));
    EXPECT_FALSE(jsonNestingWithin(R"({"a":[[1]]})", 2));
    EXPECT_TRUE(jsonNestingWithin(R"({"a":"[[[[\"[["})", 1));
    EXPECT_TRUE(jsonNestingWithin("[][][][]", 1));
    EXPECT_TRUE(jsonNestingWithin("", 0));
}

}  // namespace
}  // namespace quorvel::text
