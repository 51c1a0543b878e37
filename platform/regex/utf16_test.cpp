#include "regex/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::regex {
namespace {

TEST(Utf16Test, RoundTripsEveryPlane) {
    const std::string text = "a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80z";  // a é … 😀 z
    const std::u16string units = toUtf16(text);
    EXPECT_EQ(units, u"a\u00E9\u2026\U0001F600z");
    EXPECT_EQ(units.size(), 6u);
    EXPECT_EQ(utf16Length(text), 6u);
    EXPECT_EQ(toUtf8(units), text);
}

TEST(Utf16Test, MalformedInputBecomesReplacementCharacters) {
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    const Row rows[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence at end", "a\xE2\x80", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toUtf16(row.utf8), row.expected);
        EXPECT_EQ(utf16Length(row.utf8), row.expected.size());
    }
}

TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
    const std::u16string units{u'a', char16_t{0xD83D}, u'b', char16_t{0xDE00}};
    EXPECT_EQ(toUtf8(units), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(Utf16Test, TruncationNeverLeavesAHighSurrogateAtTheCut) {
    const std::u16string text = u"ab\U0001F600c";  // a b (high low) c
    EXPECT_EQ(truncateUtf16(text, 10), text);
    EXPECT_EQ(truncateUtf16(text, 4), u"ab\U0001F600");
    EXPECT_EQ(truncateUtf16(text, 3), u"ab");
    EXPECT_EQ(truncateUtf16(text, 2), u"ab");
    EXPECT_EQ(truncateUtf16(text, 0), u"");
}

}  // namespace
}  // namespace quorvel::regex
