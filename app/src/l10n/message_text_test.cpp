#include "l10n/message_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

TEST(MessageTextTest, PlaceholderNamesInOrderWithRepeats) {
    EXPECT_THAT(placeholderNames("{name} is larger than {limit} MB ({name})"), ElementsAre("name", "limit", "name"));
    EXPECT_THAT(placeholderNames("no placeholders"), ElementsAre());
    EXPECT_THAT(placeholderNames("{a_1}{B2}"), ElementsAre("a_1", "B2"));
}

TEST(MessageTextTest, BracesThatFormNoPlaceholderAreRejected) {
    for (const char* text : {"{", "}", "a } b", "{name", "{}", "{ name}", "{1st}", "{na-me}", "{{name}}", "{a{b}"}) {
        EXPECT_THROW(placeholderNames(text), std::invalid_argument) << text;
    }
}

TEST(MessageTextTest, FillReplacesEveryPlaceholderAndKeepsTheRest) {
    const auto value = [](std::string_view name) { return "<" + std::string(name) + ">"; };
    EXPECT_EQ(fillPlaceholders("{a} and {b}, then {a}.", value), "<a> and <b>, then <a>.");
    EXPECT_EQ(fillPlaceholders("«{name}» — ok", value), "«<name>» — ok");
    EXPECT_EQ(fillPlaceholders("", value), "");
}

}  // namespace
}  // namespace quorvel
