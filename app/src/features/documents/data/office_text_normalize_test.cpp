#include "features/documents/data/office_text_normalize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::documents {
namespace {

struct NormalizeCase {
    const char* name;
    std::string input;
    std::optional<std::string> expected;
};

TEST(OfficeTextNormalizeTest, NormalisesExtractedText) {
    const NormalizeCase cases[] = {
        {"no-break space, CR LF runs, trailing blanks", "a\u00A0b\r\n\r\n\r\n\r\nc  ", "a b\n\nc"},
        {"lone CR becomes a line end", "a\rb", "a\nb"},
        {"trailing tabs and spaces per line", "a \t\nb\t", "a\nb"},
        {"zero-width space and byte order mark removed", "\uFEFFa\u200Bb", "ab"},
        {"two line ends stay", "a\n\nb", "a\n\nb"},
        {"only white space is nothing", " \n\t\r\n ", std::nullopt},
        {"empty is nothing", "", std::nullopt},
        {"leading blank lines trimmed", "\n\n\n  a", "a"},
        {"named entities", "&lt;a&gt; &quot;b&quot; &apos;c&apos;", "<a> \"b\" 'c'"},
        {"ampersand goes first", "&amp;lt;", "<"},
        {"line-end references", "a&#13;&#10;b&#9;c", "a\nb\tc"},
        {"hex and decimal references", "&#x41;&#X42;&#67;&#x20AC;", "A&#X42;C\u20AC"},
        {"a hex reference leaving a decimal one", "&#x26;#65;", "A"},
        {"an unparsable number stays", "&#x123456789012345678901;", "&#x123456789012345678901;"},
        {"unterminated reference stays", "&#65 x", "&#65 x"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(normalizeExtractedText(row.input), row.expected);
    }
}

TEST(OfficeTextNormalizeTest, ReferenceBeyondUnicodeFails) {
    EXPECT_THROW(normalizeExtractedText("a &#x110000; b"), OfficeTextEntityError);
    EXPECT_THROW(normalizeExtractedText("&#1114112;"), OfficeTextEntityError);
    EXPECT_EQ(normalizeExtractedText("&#x10FFFF;"), std::optional<std::string>("\U0010FFFF"));
}

TEST(OfficeTextNormalizeTest, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(trimUnicodeWhiteSpace("\u3000 a b\u00A0\t"), "a b");
    EXPECT_EQ(trimUnicodeWhiteSpaceEnd(" a \u2003"), " a");
    EXPECT_FALSE(holdsMoreThanWhiteSpace(" \t\u00A0"));
    EXPECT_TRUE(holdsMoreThanWhiteSpace(" \xC3"));
}

}  // namespace
}  // namespace quorvel::documents
