#include "shared/assistant/inline_markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using Type = MarkdownSpanType;

struct SpanCase {
    const char* name;
    std::string input;
    std::vector<MarkdownSpan> expected;
};

std::string describe(const std::vector<MarkdownSpan>& spans) {
    std::string out;
    for (const MarkdownSpan& span : spans) {
        out += "[" + std::to_string(static_cast<int>(span.type)) + ":" + span.text + "]";
    }
    return out;
}

TEST(InlineMarkdownTest, SplitsSpansAfterBlockNormalisation) {
    const std::vector<SpanCase> cases = {
        {"plain only", "just text", {MarkdownSpan::plain("just text")}},
        {"bold", "a **b** c", {MarkdownSpan::plain("a "), {Type::bold, "b"}, MarkdownSpan::plain(" c")}},
        {"bold needs non-blank start", "** not bold**", {MarkdownSpan::plain("** not bold**")}},
        {"bold needs non-blank end", "**not bold **", {MarkdownSpan::plain("**not bold **")}},
        {"bold broken by line feed", "**a\nb**", {MarkdownSpan::plain("**a\nb**")}},
        {"italic digits", "1*2*3", {MarkdownSpan::plain("1"), {Type::italic, "2"}, MarkdownSpan::plain("3")}},
        {"italic never holds asterisk", "*a**b*", {{Type::italic, "a"}, {Type::italic, "b"}}},
        {"bold italic word", "***word***", {{Type::boldItalic, "word"}}},
        {"shortest bold", "**a** and **b**",
         {{Type::bold, "a"}, MarkdownSpan::plain(" and "), {Type::bold, "b"}}},
        {"bold keeps inner markers", "**a *b* c**", {{Type::bold, "a *b* c"}}},
        {"code keeps spaces and asterisks", "x ` a*b* ` y",
         {MarkdownSpan::plain("x "), {Type::code, " a*b* "}, MarkdownSpan::plain(" y")}},
        {"empty code is text", "``", {MarkdownSpan::plain("``")}},
        {"code stops at line feed", "`a\nb`", {MarkdownSpan::plain("`a\nb`")}},
        {"multiplication stays", "2 * 3 * 4", {MarkdownSpan::plain("2 * 3 * 4")}},
        {"single character bold", "**x**", {{Type::bold, "x"}}},
        {"non-breaking space is blank", "**\xC2\xA0x**", {MarkdownSpan::plain("**\xC2\xA0x**")}},
        {"multibyte content", "*\xC3\xA9t\xC3\xA9*", {{Type::italic, "\xC3\xA9t\xC3\xA9"}}},
        {"heading becomes bold", "## Title ##", {{Type::bold, "Title"}}},
        {"heading with bold kept", "# a **b**", {MarkdownSpan::plain("a "), {Type::bold, "b"}}},
        {"bullet", "- item", {MarkdownSpan::plain("\xE2\x80\xA2 item")}},
        {"indented bullet", "  * item", {MarkdownSpan::plain("  \xE2\x80\xA2 item")}},
        {"rule removed", "a\n***\nb", {MarkdownSpan::plain("a\n\nb")}},
        {"spaced rule removed", "- - -", {}},
        {"seven hashes is text", "####### x", {MarkdownSpan::plain("####### x")}},
        {"empty text", "", {}},
    };
    for (const SpanCase& c : cases) {
        const auto actual = splitInlineMarkdown(normaliseMarkdownBlocks(c.input));
        EXPECT_EQ(actual, c.expected) << c.name << ": got " << describe(actual);
    }
}

TEST(InlineMarkdownTest, NormalisesHeadingEdgeCases) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"# C#", "**C#**"},
        {"#  ", ""},
        {"# ##", "**##**"},
        {"#   ##", ""},
        {"### spaced   ", "**spaced**"},
        {"#nospace", "#nospace"},
        {"+\tplus", "\xE2\x80\xA2 plus"},
        {"-no space", "-no space"},
        {"_ _ _\n--", "\n--"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normaliseMarkdownBlocks(input), expected) << "input: " << input;
    }
}

TEST(InlineMarkdownTest, StylesEachSpanFromTheBase) {
    TextStyle base;
    base.size = 16.0;
    base.weight = 400;
    base.color = 0xFF102030;

    EXPECT_EQ(MarkdownSpan::plain("a").toTextSpan(base).style, base);

    const StyledTextSpan bold = MarkdownSpan{Type::bold, "b"}.toTextSpan(base);
    EXPECT_EQ(bold.style.weight, 700);
    EXPECT_FALSE(bold.italic);

    const StyledTextSpan both = MarkdownSpan{Type::boldItalic, "c"}.toTextSpan(base);
    EXPECT_EQ(both.style.weight, 700);
    EXPECT_TRUE(both.italic);

    const StyledTextSpan code = MarkdownSpan{Type::code, "d"}.toTextSpan(base);
    EXPECT_EQ(code.style.family, "monospace");
    EXPECT_EQ(code.style.size, 15.0);
    EXPECT_EQ(code.background, withOpacity(0xFF102030, 0.08));
}

TEST(InlineMarkdownTest, CodeWithoutBaseColourOrSizeGetsNoBackgroundAndSize13) {
    const StyledTextSpan code = MarkdownSpan{Type::code, "x"}.toTextSpan(TextStyle{});
    EXPECT_FALSE(code.background.has_value());
    EXPECT_EQ(code.style.size, 13.0);
}

TEST(InlineMarkdownTest, ParseGivesOneRootWithStyledChildren) {
    TextStyle base;
    base.size = 14.0;
    const StyledTextSpan root = parseInlineMarkdown("# Head\nsee `x`", base);
    EXPECT_TRUE(root.text.empty());
    ASSERT_EQ(root.children.size(), 3U);
    EXPECT_EQ(root.children[0].text, "Head");
    EXPECT_EQ(root.children[0].style.weight, 700);
    EXPECT_EQ(root.children[1].text, "\nsee ");
    EXPECT_EQ(root.children[2].style.family, "monospace");
}

}  // namespace
}  // namespace quorvel
