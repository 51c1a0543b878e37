#include "core/text/query_fold.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "regex/regex.h"
#include "regex/utf16.h"

namespace quorvel::text {
namespace {

struct FoldRow {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(QueryFoldTest, FoldQueryTextUnifiesScriptsAndStripsAccents) {
    const std::vector<FoldRow> rows = {
        {"accents and case", "ÉTÉ", "ete"},
        {"sharp s folds to s", "Straße", "strase"},
        {"capital sharp s lower-cases to the sharp s only", "STRAẞE", "straße"},
        {"full-width letters and digits", "ＡＢＣ１２", "abc12"},
        {"Arabic-Indic digits", "١٢٣", "123"},
        {"Eastern Arabic-Indic digits", "۱۲۳", "123"},
        {"Devanagari digits", "२०२४", "2024"},
        {"Thai digits", "๒๕๖๗", "2567"},
        {"alef with hamza above", "أحمد", "احمد"},
        {"alef with madda, hamza below and wasla", "آإٱ", "ااا"},
        {"alef maksura and Farsi yeh", "ىی", "يي"},
        {"keheh", "ک", "ك"},
        {"Arabic punctuation", "،؟٫٬", ",?.,"},
        {"Turkish dotted capital I", "İSTANBUL", "istanbul"},
        {"Turkish dotless i", "ılık", "ilik"},
        {"Turkish s and g cedilla and breve", "ŞİĞ", "sig"},
        {"Cyrillic io", "Ёлка ёж", "елка еж"},
        {"Cyrillic lower-cased", "МАРТ", "март"},
        {"Greek lower-cased", "ΑΒΓ", "αβγ"},
        {"Vietnamese tones", "Tháng Mười Hai", "thang muoi hai"},
        {"Polish letters", "ŁÓDŹ pięć", "lodz piec"},
        {"Czech r caron only lower-cased", "ŘÍJEN", "řijen"},
        {"typographic quotes", "\u201Equote\u201C \u2018it\u2019s\u2019", "\"quote\" 'it's'"},
        {"guillemets", "«oui»", "\"oui\""},
        {"no-break spaces", "a\u00A0b\u202Fc", "a b c"},
        {"ideographic space", "東京\u3000大阪", "東京 大阪"},
        {"CJK unchanged", "二〇二四年三月", "二〇二四年三月"},
        {"Hebrew unchanged", "שלום", "שלום"},
        {"empty", "", ""},
    };
    for (const FoldRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(foldQueryText(row.input), row.expected);
    }
}

TEST(QueryFoldTest, FoldSameLengthLeavesScriptUnificationsAlone) {
    const std::vector<FoldRow> rows = {
        {"accents and case", "Ça Va", "ca va"},
        {"full-width stays", "ＡＢ", "ａｂ"},
        {"Arabic digits stay", "١٢", "١٢"},
        {"hamza stays", "أ", "أ"},
        {"capital I with dot stays (its lower case is two units)", "İ", "İ"},
        {"dotless i folds by its row", "ı", "i"},
        {"upper-case forms of row characters", "ÀÅĞŁŠŽÝŸ", "aaglszyy"},
    };
    for (const FoldRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(foldSameLength(row.input), row.expected);
    }
}

TEST(QueryFoldTest, EveryFoldKeepsTheLengthInUtf16Units) {
    const std::vector<std::string> texts = {
        "Straße ÉTÉ", "İı", "a\u00A0b", "😀 emoji 👍🏽", "ＡＢＣ１２", "أحمد ١٢٣", "日本語のテキスト", "\xff\xfe broken",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::u16string source = regex::toUtf16(text);
        EXPECT_EQ(foldQueryText(std::u16string_view(source)).size(), source.size());
        EXPECT_EQ(foldSameLength(std::u16string_view(source)).size(), source.size());
        EXPECT_EQ(foldQueryPattern(std::u16string_view(source)).size(), source.size());
    }
}

TEST(QueryFoldTest, SurrogatePairsPassThrough) {
    const std::u16string text = u"x\U0001F600\U00010400y";
    const std::u16string folded = foldQueryText(std::u16string_view(text));
    // Deseret capital letters are outside the one-unit fold and stay as they are.
    EXPECT_EQ(folded, text);
}

TEST(QueryFoldTest, FoldQueryPatternFoldsOnlyLiterals) {
    const std::vector<FoldRow> rows = {
        {"property and white-space escapes kept", R"(Ä\p{L}+\s)", R"(a\p{L}+\s)"},
        {"negated property escape kept", R"(\P{Lu}É)", R"(\P{Lu}e)"},
        {"property escape without closing brace runs to the end", R"(\p{Lu)", R"(\p{Lu)"},
        {"unicode escape kept as six characters", R"(\u00C9É)", R"(\u00C9e)"},
        {"short unicode escape at the end", R"(X\u00)", R"(x\u00)"},
        {"escaped upper-case letter kept", R"(\D\W\S\B)", R"(\D\W\S\B)"},
        {"class letters folded", "[A-ZÉ]", "[a-ze]"},
        {"trailing backslash folded as a character", "ABC\\", "abc\\"},
        {"full-width and native digits unified", "ＡＢ١٢", "ab12"},
        {"escaped non-ASCII letter copied", "\\ÉÉ", "\\Ée"},
    };
    for (const FoldRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(foldQueryPattern(row.input), row.expected);
    }
}

TEST(QueryFoldTest, FoldedPatternMatchesFoldedText) {
    const std::string pattern = foldQueryPattern(std::string_view(R"(\bMÄRZ\s+\d{4})"));
    const regex::Regex compiled(pattern);
    EXPECT_TRUE(compiled.matches(foldQueryText(std::string_view("seit März 2024"))));
    EXPECT_TRUE(compiled.matches(foldQueryText(std::string_view("SEIT MARZ ２０２４"))));
}

TEST(QueryFoldTest, OneMegabyteFoldsQuickly) {
    std::u16string text;
    while (text.size() < 1'000'000) {
        text += u"Ünïcödé ＡＢＣ ١٢٣ İstanbul ";
    }
    const auto started = std::chrono::steady_clock::now();
    const std::u16string folded = foldQueryText(std::u16string_view(text));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(folded.size(), text.size());
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

}  // namespace
}  // namespace quorvel::text
