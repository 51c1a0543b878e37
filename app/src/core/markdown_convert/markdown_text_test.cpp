#include "core/markdown_convert/markdown_text.h"

#include <gtest/gtest.h>

namespace quorvel::markdown_convert {
namespace {

TEST(MarkdownText, EscapesEverySpecialAndNothingElse) {
    EXPECT_EQ(escapeMarkdown(R"(\`*_[]<>~|$&)"), R"(\\\`\*\_\[\]\<\>\~\|\$\&)");
    EXPECT_EQ(escapeMarkdown("# 1. + - = ! é"), "# 1. + - = ! é");
}

TEST(MarkdownText, WritesDestinationsBetweenAngleBrackets) {
    EXPECT_EQ(markdownDestination("a b\\c<d>e|f\r\n\tg"), "<a b%5Cc%3Cd%3Ee%7Cfg>");
}

TEST(MarkdownText, GuardsLineStarts) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"# title", "\\# title"}, {"- item", "\\- item"},   {"+1", "\\+1"},          {"=== ", "\\=== "},
        {"2024. A year", "2024\\. A year"}, {"3) step", "3\\) step"}, {"12 apples", "12 apples"},
        {"1", "1"},               {"a. b", "a. b"},         {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(guardLineStart(c.line), c.expected);
    }
}

TEST(MarkdownText, TidiesLineFeedsAndBlanks) {
    EXPECT_EQ(tidyMarkdown("\n\n a  \t\nb\n\n\n\n\nc \n"), "a\nb\n\nc");
    // Runs are collapsed before blanks go, so a blank between feeds still separates them.
    EXPECT_EQ(tidyMarkdown("a\n \n\nb"), "a\n\n\nb");
}

}  // namespace
}  // namespace quorvel::markdown_convert
