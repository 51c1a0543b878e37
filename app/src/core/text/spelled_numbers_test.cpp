#include "core/text/spelled_numbers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text/number_words.h"
#include "core/text/query_fold.h"
#include "regex/regex.h"
#include "regex/utf16.h"

namespace quorvel::text {
namespace {

TEST(SpelledNumbersTest, TableCoversTheTwentyFourLanguagesWithTwelveNumbersEach) {
    const std::vector<std::string> expected = {"en", "de", "fr", "es", "it", "pt", "nl", "pl",
                                               "ru", "tr", "ar", "hi", "ja", "zh", "ko", "sv",
                                               "da", "nb", "fi", "cs", "uk", "id", "vi", "th"};
    std::vector<std::string> codes;
    for (const NumberWords& row : numberWordsTable()) {
        codes.emplace_back(row.languageCode);
        for (const std::string_view entry : row.entries) {
            EXPECT_FALSE(entry.empty()) << row.languageCode;
        }
    }
    EXPECT_EQ(codes, expected);
}

TEST(SpelledNumbersTest, ValueOfReadsNormalisedWords) {
    struct Row {
        const char* name;
        const char* language;
        std::string word;
        std::optional<int> expected;
    };
    const std::vector<Row> rows = {
        {"fold lower-cases", "de", "Drei", 3},
        {"variant spelling", "de", "zwo", 2},
        {"umlaut folded", "de", "ZWÖLF", 12},
        {"Turkish with two spaces", "tr", "on  bir", 11},
        {"Turkish dotless i", "tr", "ALTI", 6},
        {"Polish case form", "pl", "pięciu", 5},
        {"Russian io folds to ie", "ru", "трёх", 3},
        {"Russian without io", "ru", "трех", 3},
        {"Arabic hamza form", "ar", "إحدى عشرة", 11},
        {"Arabic without hamza", "ar", "احدى عشرة", 11},
        {"Hindi variant", "hi", "पाँच", 5},
        {"Korean native", "ko", "세", 3},
        {"Korean Sino", "ko", "십이", 12},
        {"Chinese word", "zh", "两", 2},
        {"Chinese numeral beyond twelve", "zh", "二十三", 23},
        {"Japanese numeral", "ja", "十一", 11},
        {"Ukrainian apostrophe, typographic", "uk", "п\u2019ять", 5},
        {"Vietnamese tone folded", "vi", "MƯỜI HAI", 12},
        {"Thai", "th", "สิบสอง", 12},
        {"Indonesian two words", "id", "dua\tbelas", 12},
        {"surrounding blanks", "en", "  seven\n", 7},
        {"unknown word", "en", "dozen", std::nullopt},
        {"Chinese numeral not read outside zh and ja", "en", "十二", std::nullopt},
        {"digits are no word", "en", "3", std::nullopt},
        {"empty", "fr", "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SpelledNumbers* numbers = SpelledNumbers::of(row.language);
        ASSERT_NE(numbers, nullptr);
        EXPECT_EQ(numbers->valueOf(std::string_view(row.word)), row.expected);
    }
}

TEST(SpelledNumbersTest, ParseReadsDigitsNumeralsAndWords) {
    struct Row {
        const char* name;
        std::string text;
        const char* language;
        std::optional<std::int64_t> expected;
    };
    const std::vector<Row> rows = {
        {"digits in English", "12", "en", 12},
        {"digits in Thai", "12", "th", 12},
        {"digits in a language without a row", "12", "ro", 12},
        {"Arabic-Indic digits", "١٢", "ar", 12},
        {"full-width digits", "１２", "ja", 12},
        {"signed integer", "-3", "en", -3},
        {"too large for an integer", "99999999999999999999", "en", std::nullopt},
        {"Chinese numeral in any language", "十二", "de", 12},
        {"Chinese numeral with tens", "二十三", "fr", 23},
        {"ten ten", "十十", "en", 20},
        {"numeral too long", "一二三四", "zh", std::nullopt},
        {"word of the given language", "trois", "fr", 3},
        {"word of another language", "trois", "de", std::nullopt},
        {"language without a row", "trei", "ro", std::nullopt},
        {"region tag", "dois", "pt-BR", 2},
        {"underscore tag", "duas", "pt_BR", 2},
        {"upper-case tag", "cinq", "FR", 5},
        {"deprecated code", "satu", "in", 1},
        {"empty", "", "en", std::nullopt},
        {"sign alone", "-", "en", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpelledNumbers::parse(std::string_view(row.text), row.language), row.expected);
    }
}

TEST(SpelledNumbersTest, ChineseNumeralReadsTensAndDigits) {
    struct Row {
        std::u16string text;
        std::optional<int> expected;
    };
    const std::vector<Row> rows = {
        {u"一", 1}, {u"十", 10}, {u"十一", 11}, {u"二十", 20}, {u"兩十兩", 22}, {u"九十九", 99},
        {u"十十", 20}, {u"二二", 2}, {u"", std::nullopt}, {u"十二三四", std::nullopt}, {u"百", std::nullopt},
        {u"1", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(regex::toUtf8(row.text));
        EXPECT_EQ(chineseNumeral(row.text), row.expected);
    }
}

TEST(SpelledNumbersTest, OfFindsTheLanguageRow) {
    EXPECT_EQ(SpelledNumbers::of("pt-BR"), SpelledNumbers::of("pt"));
    EXPECT_EQ(SpelledNumbers::of("pt_BR"), SpelledNumbers::of("pt"));
    ASSERT_NE(SpelledNumbers::of("de_AT"), nullptr);
    EXPECT_EQ(SpelledNumbers::of("de_AT")->languageCode(), "de");
    EXPECT_EQ(SpelledNumbers::of("ro"), nullptr);
    EXPECT_EQ(SpelledNumbers::of(""), nullptr);
}

TEST(SpelledNumbersTest, PatternListsLongerWordsFirst) {
    const std::string german = SpelledNumbers::of("de")->pattern();
    EXPECT_EQ(german.rfind("(?:", 0), 0u);
    EXPECT_LT(german.find("|einen|"), german.find("|ein|"));
    EXPECT_LT(german.find("zwolf"), german.find("|ein|"));

    EXPECT_EQ(SpelledNumbers::of("en")->pattern(),
              "(?:eleven|twelve|eight|seven|three|five|four|nine|one|six|ten|two)");
    EXPECT_EQ(SpelledNumbers::of("ja")->pattern(), "[一二两兩三四五六七八九十]{1,3}");
    EXPECT_EQ(SpelledNumbers::of("zh")->pattern(), "[一二两兩三四五六七八九十]{1,3}");
}

TEST(SpelledNumbersTest, PatternMatchesWordsWithAnyWhiteSpaceInside) {
    const regex::Regex turkish("^" + SpelledNumbers::of("tr")->pattern() + "$", {.unicode = true});
    EXPECT_TRUE(turkish.matches(foldQueryText(std::string_view("on  bir"))));
    EXPECT_TRUE(turkish.matches(foldQueryText(std::string_view("on\tiki"))));
    EXPECT_FALSE(turkish.matches(std::string_view("onbir")));

    const regex::Regex vietnamese("^" + SpelledNumbers::of("vi")->pattern() + "$", {.unicode = true});
    EXPECT_TRUE(vietnamese.matches(foldQueryText(std::string_view("mười  một"))));
}

TEST(SpelledNumbersTest, EveryLanguagePatternCompilesAndMatchesItsOwnWords) {
    for (const NumberWords& row : numberWordsTable()) {
        SCOPED_TRACE(std::string(row.languageCode));
        const SpelledNumbers* numbers = SpelledNumbers::of(row.languageCode);
        ASSERT_NE(numbers, nullptr);
        const regex::Regex compiled("^" + numbers->pattern() + "$", {.unicode = true});
        for (const auto& [word, value] : numbers->words()) {
            EXPECT_TRUE(compiled.matches(std::u16string_view(word))) << regex::toUtf8(word);
            EXPECT_EQ(numbers->valueOf(std::u16string_view(word)), value);
        }
    }
}

TEST(SpelledNumbersTest, PatternOfJoinsSeveralLanguagesWithoutDuplicates) {
    const std::string joined = SpelledNumbers::patternOf({"en", "de", "fr", "es", "it", "pt", "nl"});
    const regex::Regex compiled("^" + joined + "$", {.unicode = true});
    for (const char* word : {"acht", "vier", "elf", "six", "nove", "onze", "cinco", "seis", "zwolf", "douze"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(compiled.matches(std::string_view(word)));
        const std::string alternative = std::string("|") + word + "|";
        const std::size_t first = joined.find(alternative);
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(joined.find(alternative, first + 1), std::string::npos);
    }
    EXPECT_EQ(SpelledNumbers::patternOf({"zh", "ja", "ko", "th", "ro"}), "");
    EXPECT_EQ(SpelledNumbers::patternOf({}), "");
}

}  // namespace
}  // namespace quorvel::text
