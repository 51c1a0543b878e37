#include "shared/localization/upper_case.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/localization/ui_text.h"

namespace quorvel {
namespace {

TEST(UpperCaseForTest, TurkishAndAzerbaijaniDottedIThenLanguageIndependent) {
    struct Row {
        const char* text;
        std::optional<std::string_view> language;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"istanbul", "tr", "İSTANBUL"}, {"ılık", "tr", "ILIK"},
        {"istanbul", "az", "İSTANBUL"}, {"ılık", "az", "ILIK"},
        {"istanbul", "en", "ISTANBUL"}, {"istanbul", std::nullopt, "ISTANBUL"},
        {"ılık", "en", "ILIK"},         {"İi", "tr", "İİ"},
        {"straße", "de", "STRASSE"},    {"ﬁle", "en", "FILE"},
        {"привет", "ru", "ПРИВЕТ"},     {"", "tr", ""},
        {"123 ✓ 📄", "en", "123 ✓ 📄"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(upperCaseFor(row.text, row.language), row.expected)
            << row.text << " under " << row.language.value_or("(none)");
    }
}

TEST(UpperCaseForTest, UiTextUpperUpperCasesTheTranslation) {
    EXPECT_EQ(uiTextUpper("Save", "en"), "SAVE");
    // No tables installed for this made-up code: the English text, upper-cased.
    EXPECT_EQ(uiTextUpper("istanbul", "xx"), "ISTANBUL");
}

TEST(TrimUnicodeWhiteSpaceTest, TrimsUnicodeBlanksAtBothEnds) {
    struct Row {
        const char* text;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"  a b  ", "a b"},
        {"\t\n\r\v\f x", "x"},
        {"\u00a0\u2003x\u3000\ufeff", "x"},
        {"\u2028x\u2029\u202f", "x"},
        {"   ", ""},
        {"", ""},
        {"x\u200by", "x\u200by"},
        {"\u200bx", "\u200bx"},
        {"a\xff ", "a\xff"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(trimUnicodeWhiteSpace(row.text), row.expected) << row.text;
    }
}

}  // namespace
}  // namespace quorvel
