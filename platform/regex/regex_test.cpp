#include "regex/regex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/utf16.h"

namespace quorvel::regex {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::u16string> allTexts(const Regex& regex, std::u16string_view subject) {
    std::vector<std::u16string> texts;
    for (const RegexMatch& match : regex.findAll(subject)) {
        texts.push_back(match.group16());
    }
    return texts;
}

// Where ECMAScript and PCRE2 read the same pattern differently, the ECMAScript reading wins.
TEST(RegexTest, FollowsEcmaScriptMeaning) {
    constexpr RegexFlags plain{};
    constexpr RegexFlags caseless{.caseInsensitive = true};
    constexpr RegexFlags unicode{.unicode = true};
    constexpr RegexFlags multiline{.multiline = true};
    constexpr RegexFlags dotAll{.dotAll = true};
    struct Row {
        const char* name;
        const char* pattern;
        RegexFlags flags;
        std::u16string subject;
        std::vector<std::u16string> expected;
    };
    const std::vector<Row> rows = {
        {"lookbehind", "(?<=\\$)\\d+", plain, u"cost $42 or 17", {u"42"}},
        {"negative lookbehind", "(?<!-)\\b\\d+", plain, u"-5 and 6", {u"6"}},
        {"lookbehind alternatives of different length", "(?<=^|[\\s=])x", plain, u"x =x ax", {u"x", u"x"}},
        {"backreference", "(['\"])(.*?)\\1", plain, u"say 'it\"s' \"ok\"", {u"'it\"s'", u"\"ok\""}},
        {"backreference to an unset group matches empty", "(a)?b\\1", plain, u"b ab", {u"b", u"b"}},
        {"case-insensitive ASCII", "bearer", caseless, u"BEARER Bearer", {u"BEARER", u"Bearer"}},
        {"case-insensitive beyond ASCII", "\u00e9t\u00e9", caseless, u"\u00c9T\u00c9", {u"\u00c9T\u00c9"}},
        {"case-insensitive Greek", "\u03c3", caseless, u"\u03a3", {u"\u03a3"}},
        {"\\s takes no-break space, line separator, BOM", "\\s", plain, u"a\u00a0b\u2028c\ufeffd\u3000",
         {u"\u00a0", u"\u2028", u"\ufeff", u"\u3000"}},
        {"\\s does not take NEL or ZWSP", "\\s", plain, u"\u0085\u200b", {}},
        {"\\S inside a class", "[\\S]+", plain, u"ab c\u00a0d", {u"ab", u"c", u"d"}},
        {"negated class with \\s", "[^\\s,]+", plain, u"a b,\u2003c", {u"a", u"b", u"c"}},
        {"\\d is ASCII only", "\\d+", plain, u"12\u0663\uff14", {u"12"}},
        {"\\w is ASCII only", "\\w+", plain, u"caf\u00e9_1", {u"caf", u"_1"}},
        {"\\W under case-insensitivity keeps s and k", "\\W", caseless, u"sk\u017f", {u"\u017f"}},
        {"\\b treats non-ASCII letters as non-word", "\\bcaf\\b", plain, u"caf\u00e9", {u"caf"}},
        {"\\B", "\\Bb\\B", plain, u"b abc b", {u"b"}},
        {"[\\b] is backspace", "[\\b]", plain, u"a\bb", {u"\b"}},
        {"dot skips line terminators", ".", plain, u"a\nb\rc\u2028d\u2029", {u"a", u"b", u"c", u"d"}},
        {"dotAll dot takes line terminators", "a.b", dotAll, u"a\nb", {u"a\nb"}},
        {"dollar only at the very end", "a$", plain, u"a\n", {}},
        {"multiline anchors", "^\\w$", multiline, u"a\nb\r\nc", {u"a", u"b", u"c"}},
        {"[^] is any character", "a[^]b", plain, u"a\nb", {u"a\nb"}},
        {"[] never matches", "a[]", plain, u"a", {}},
        {"hyphen after a class escape is literal", "[\\w-.]+", plain, u"a-b.c d", {u"a-b.c", u"d"}},
        {"hyphen before a class escape is literal", "[.-\\d]+", plain, u"1-.x", {u"1-."}},
        {"POSIX class syntax is literal text", "[[:a]+", plain, u"a:[b", {u"a:["}},
        {"\\u escape", "\\u00e9", plain, u"caf\u00e9", {u"\u00e9"}},
        {"\\x escape", "\\x41", plain, u"BAB", {u"A"}},
        {"identity escape \\u without hex", "\\u", plain, u"u", {u"u"}},
        {"non-unicode dot sees code units", ".", plain, u"\U0001F600", {u"\xD83D", u"\xDE00"}},
        {"unicode dot sees code points", ".", unicode, u"\U0001F600", {u"\U0001F600"}},
        {"unicode code point escape", "\\u{1F600}", unicode, u"x\U0001F600", {u"\U0001F600"}},
        {"unicode escaped surrogate pair", "\\uD83D\\uDE00", unicode, u"\U0001F600", {u"\U0001F600"}},
        {"unicode script property", "\\p{Script=Cyrillic}+", unicode, u"abc \u043f\u0440\u0438", {u"\u043f\u0440\u0438"}},
        {"\\p is a plain p without unicode", "\\p", plain, u"p", {u"p"}},
        {"empty matches step one on", "a*", plain, u"baa", {u"", u"aa", u""}},
        {"unicode empty matches step over pairs", "", unicode, u"\U0001F600", {u"", u""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Regex regex(row.pattern, row.flags);
        EXPECT_EQ(allTexts(regex, row.subject), row.expected);
    }
}

TEST(RegexTest, OffsetsAreUtf16CodeUnits) {
    const Regex regex("caf(\u00e9)");
    const std::u16string subject = u"\U0001F600 na\u00efve caf\u00e9";
    const auto match = regex.firstMatch(subject);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->start(), 9u);
    EXPECT_EQ(match->end(), 13u);
    EXPECT_EQ(match->start(1), 12u);
    EXPECT_EQ(match->group(1), "\u00e9");

    // The UTF-8 overloads report the same offsets.
    const auto utf8Match = regex.firstMatch(toUtf8(subject));
    ASSERT_TRUE(utf8Match.has_value());
    EXPECT_EQ(utf8Match->start(), 9u);
}

TEST(RegexTest, GroupsThatDidNotTakePartAreUnset) {
    const Regex regex("(?<left>a)|(?<right>b)");
    const auto match = regex.firstMatch(std::u16string_view(u"b"));
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(regex.captureCount(), 2u);
    EXPECT_EQ(match->groupCount(), 3u);
    EXPECT_FALSE(match->hasGroup(1));
    EXPECT_EQ(match->start(1), RegexMatch::npos);
    EXPECT_EQ(match->group(1), "");
    EXPECT_TRUE(match->hasGroup(2));
    EXPECT_FALSE(match->hasGroup(7));
    EXPECT_EQ(regex.groupIndex("right"), 2u);
    EXPECT_EQ(regex.groupIndex("missing"), std::nullopt);
}

TEST(RegexTest, FirstMatchFromAnOffsetStillSeesEarlierTextForLookbehind) {
    const Regex regex("(?<=a)b");
    const std::u16string subject = u"abab";
    const auto match = regex.firstMatch(subject, 2);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->start(), 3u);
    EXPECT_FALSE(regex.firstMatch(subject, 5).has_value());
}

TEST(RegexTest, ReplaceAllPassesGroupsToTheCallback) {
    const Regex regex("(\\w+)@(\\w+)");
    const std::string out = regex.replaceAll(std::string_view("mail anna@host and bo@srv."), [](const RegexMatch& m) {
        return m.group(2) + "!" + m.group(1);
    });
    EXPECT_EQ(out, "mail host!anna and srv!bo.");

    const std::u16string out16 =
        regex.replaceAll(std::u16string_view(u"\u00e9 a@b"), [](const RegexMatch&) { return std::u16string(u"\u2026"); });
    EXPECT_EQ(out16, u"\u00e9 \u2026");
}

TEST(RegexTest, MatchesAnywhere) {
    const Regex regex("b+");
    EXPECT_TRUE(regex.matches(std::string_view("abbc")));
    EXPECT_FALSE(regex.matches(std::u16string_view(u"ac")));
}

TEST(RegexTest, CompileErrorsCarryThePcreMessage) {
    try {
        const Regex regex("(unclosed");
        FAIL() << "no error";
    } catch (const RegexError& error) {
        EXPECT_THAT(error.what(), HasSubstr("missing closing parenthesis"));
        EXPECT_THAT(error.what(), HasSubstr("(unclosed"));
    }
    EXPECT_THROW(Regex("a{2,1}"), RegexError);
}

TEST(RegexTest, CatastrophicBacktrackingHitsTheLimitInsteadOfHanging) {
    const std::u16string subject = std::u16string(40, u'a') + u"!";
    struct Row {
        const char* name;
        const char* pattern;
    };
    const Row rows[] = {
        {"nested plus", "(a+)+$"},
        {"overlapping alternatives", "(a|aa)+$"},
        {"word groups to the end", "^(\\w+\\s?)*$"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Regex regex(row.pattern);
        EXPECT_THROW(regex.findAll(subject), RegexLimitError);
        EXPECT_THROW(regex.replaceAll(subject, [](const RegexMatch&) { return std::u16string(); }), RegexLimitError);
    }
}

TEST(RegexTest, DeepRepetitionHitsTheDepthOrHeapLimit) {
    // Every iteration of a group with a lookahead keeps a backtracking frame.
    const Regex regex("(?:(?!x)[^\\n])*x");
    const std::u16string subject = std::u16string(kDepthLimit + 10, u'a') + u"x";
    EXPECT_THROW(regex.findAll(subject), RegexLimitError);
}

TEST(RegexTest, MoveKeepsTheCompiledPattern) {
    Regex first("a");
    Regex second = std::move(first);
    EXPECT_TRUE(second.matches(std::string_view("cat")));
    EXPECT_EQ(second.pattern(), "a");
}

}  // namespace
}  // namespace quorvel::regex
