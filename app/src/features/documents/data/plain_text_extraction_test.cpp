#include "features/documents/data/plain_text_extraction.h"

#include <gtest/gtest.h>

#include "features/documents/data/rtf_text_extraction.h"

namespace quorvel::documents {
namespace {

std::string withNuls(std::size_t nuls, std::size_t total) { return std::string(nuls, '\0') + std::string(total - nuls, 'a'); }

TEST(PlainTextExtraction, BinaryTestCountsControlsInTheFirst2000Units) {
    // 600 is exactly 0.3 of the sample and is not more.
    // NUL is not white space: it stays in the text.
    EXPECT_EQ(extractPlainText(withNuls(600, 2000)), withNuls(600, 2000));
    EXPECT_EQ(extractPlainText(withNuls(601, 2000)), std::nullopt);
    // Tab, line feed, carriage return and DEL are not controls here.
    EXPECT_EQ(extractPlainText(std::string(50, '\t') + "x" + std::string(50, '\x7f')), "x" + std::string(50, '\x7f'));
    // Controls after the sample are not looked at.
    EXPECT_TRUE(extractPlainText(std::string(2000, 'a') + std::string(3000, '\x01')).has_value());
    // A short text is judged on its whole length.
    EXPECT_EQ(extractPlainText(std::string("ab\x01\x02", 4)), std::nullopt);
}

TEST(PlainTextExtraction, DecodesUtf8Leniently) {
    EXPECT_EQ(extractPlainText("  caf\xC3\xA9 \xFF ok \n"), "caf\xC3\xA9 \xEF\xBF\xBD ok");
}

TEST(PlainTextExtraction, EmptyOrBlankTextIsAbsent) {
    EXPECT_EQ(extractPlainText(""), std::nullopt);
    EXPECT_EQ(extractPlainText(" \r\n\t "), std::nullopt);
}

TEST(PlainTextExtraction, RtfIsStrippedEvenAfterLeadingSpace) {
    EXPECT_EQ(extractPlainText("  \n{\\rtf1\\ansi Hello\\par World}"), "Hello\nWorld");
    // Not at the start: plain text.
    EXPECT_EQ(extractPlainText("x {\\rtf1 a}"), "x {\\rtf1 a}");
}

TEST(RtfTextExtraction, ControlWordsGroupsAndEscapes) {
    struct Case {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"paragraphs", "{\\rtf1 Hello\\par World}", "Hello\nWorld"},
        {"font table at depth 3 is dropped", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Body}", "Body"},
        {"simple group at depth 2 is kept", "{\\rtf1 a {\\b bold} c}", "a bold c"},
        {"escaped brace deeper than 2 is kept", "{\\rtf1{{{\\{x\\}}}}}", "{}"},
        {"escaped backslash", "{\\rtf1 a\\\\b}", "a\\b"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"numeric parameters vanish", "{\\rtf1\\fs-24 x\\sa120 y}", "xy"},
        {"only one delimiter space is skipped", "{\\rtf1 a\\b  x}", "a x"},
        {"unicode escape gives its unit, not the fallback", "{\\rtf1 caf\\u233?s}", "caf\u00e9s"},
        {"negative unicode escape", "{\\rtf1 \\u-3913?}", "\uf0b7"},
        {"uc sets how many fallback characters follow", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", "\u20acx"},
        {"uc0 has no fallback", "{\\rtf1\\uc0 \\u8364 x}", "\u20acx"},
        {"hex escape is a Windows-1252 byte", "{\\rtf1 caf\\'e9 \\'80}", "caf\u00e9 \u20ac"},
        {"broken hex escape vanishes", "{\\rtf1 a\\'zq}", "azq"},
        {"ignorable destination is left out whole", "{\\rtf1{\\*\\generator Writer;}x{\\*\\a{b}c}y}", "xy"},
        {"raw line breaks of the source are no text", "{\\rtf1 ab\ncd\r\nef}", "abcdef"},
        {"table destinations at depth 2 are left out", "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\fonttbl\\f0 Arial;}x}", "x"},
        {"backslash before a line break", "{\\rtf1 a\\\nb}", "ab"},
        {"trailing backslash ends the pass", "{\\rtf1 a\\", "a"},
        {"unbalanced braces keep counting", "}}}x{{{{y{{z", "xy"},
        {"control word with no letters", "{\\rtf1 a\\~b}", "a~b"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(extractRtfText(std::string_view(row.rtf)), row.text) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::documents
