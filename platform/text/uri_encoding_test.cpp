#include "text/uri_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::text {
namespace {

TEST(UriEncodingTest, EncodingsKeepTheirOwnCharacterSets) {
    EXPECT_EQ(encodeUriComponent("a b/c?d&e=f!~*'()_.-"), "a%20b%2Fc%3Fd%26e%3Df!~*'()_.-");
    EXPECT_EQ(encodeUriComponent("a b/c*'"), "a%20b%2Fc*'");
    EXPECT_EQ(encodeUriComponent("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(encodeQueryComponent("a b/c&d~!"), "a+b%2Fc%26d~%21");
    EXPECT_EQ(encodeQueryComponent("/documents"), "%2Fdocuments");
    EXPECT_EQ(encodeQueryComponent("a b~*"), "a+b~%2A");
    EXPECT_EQ(encodePathSegment("a b/c:@;="), "a%20b%2Fc:@;=");
    EXPECT_EQ(encodeQuery({{"draft", "hi there"}, {"x", ""}}), "draft=hi+there&x=");
    EXPECT_EQ(encodeQuery({{"open", "/x?y=1"}, {"from", "login"}}), "open=%2Fx%3Fy%3D1&from=login");
    EXPECT_EQ(encodeQuery({}), "");
}

TEST(UriEncodingTest, EscapesMustHaveTwoHexDigits) {
    const struct {
        const char* name;
        const char* text;
        bool wellFormed;
    } rows[] = {
        {"no escape", "/a b", true},
        {"escapes of either case", "%2f%2F", true},
        {"escape at the very end", "a%41", true},
        {"one digit at the end", "a%4", false},
        {"lone percent at the end", "a%", false},
        {"non-hex digit", "%zz", false},
        {"percent escaping a percent", "%%41", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hasWellFormedEscapes(row.text), row.wellFormed);
    }
}

TEST(UriEncodingTest, StrictDecodingRefusesWhatLenientDecodingRepairs) {
    const struct {
        const char* name;
        const char* text;
        bool plusAsSpace;
        std::optional<std::string> strict;
        std::string lenient;
    } rows[] = {
        {"plus kept outside queries", "a+b", false, "a+b", "a+b"},
        {"plus kept beside a decoded blank", "a+b%20c", false, "a+b c", "a+b c"},
        {"plus is a blank in queries", "a+b", true, "a b", "a b"},
        {"escape of a non-ASCII character", "%E2%82%AC", false, "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"broken escapes", "%41%zz+", true, std::nullopt, "A%zz "},
        {"cut escape at the end", "a%4", false, std::nullopt, "a%4"},
        {"truncated UTF-8", "%C3", false, std::nullopt, "\xEF\xBF\xBD"},
        {"byte that is never UTF-8", "x%FF", false, std::nullopt, "x\xEF\xBF\xBD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(percentDecode(row.text, row.plusAsSpace), row.strict);
        EXPECT_EQ(percentDecodeLenient(row.text, row.plusAsSpace), row.lenient);
    }
}

TEST(UriEncodingTest, QuerySplittingKeepsEveryPairInOrder) {
    const QueryPairs expected = {{"a", "1"}, {"b", "x y"}, {"a", "2"}, {"c", ""}, {"", "v"}, {"d", "/docs"}};
    EXPECT_EQ(splitQueryPairs("a=1&b=x+y&a=2&&c&=v&d=%2Fdocs"), expected);
    EXPECT_EQ(splitQueryPairsLenient("a=1&b=x+y&a=2&&c&=v&d=%2Fdocs"), expected);
    EXPECT_EQ(splitQueryPairs(""), QueryPairs{});
    EXPECT_EQ(splitQueryPairs("&&"), QueryPairs{});
    // A value with "=" keeps it: only the first one separates.
    EXPECT_EQ(splitQueryPairs("k=a=b"), (QueryPairs{{"k", "a=b"}}));
}

TEST(UriEncodingTest, QuerySplittingFailsOnlyWhenStrict) {
    EXPECT_FALSE(splitQueryPairs("a=1&b=%FF"));
    EXPECT_FALSE(splitQueryPairs("a%zz=1"));
    EXPECT_EQ(splitQueryPairsLenient("a=1&b=%FF"), (QueryPairs{{"a", "1"}, {"b", "\xEF\xBF\xBD"}}));
    EXPECT_EQ(splitQueryPairsLenient("a%zz=1"), (QueryPairs{{"a%zz", "1"}}));
}

}  // namespace
}  // namespace quorvel::text
