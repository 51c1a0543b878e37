#include "shared/utils/ai_fabrication_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shared/utils/ai_placeholders.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

struct InventedCase {
    const char* name;
    std::string output;
    std::string source;
    std::vector<std::string> invented;
};

TEST(AiFabricationGuardTest, InventedNumbersAreThoseMissingFromTheSource) {
    const std::vector<InventedCase> cases = {
        {"comma and blank equal the source's point", "Grew 12,5 % with 3 people", "Grew revenue 12.5% in 2023", {"3"}},
        {"a year the source lacks", "Since 2021", "Since 2023", {"2021"}},
        {"digits inside a word", "Led team B3", "Led the team", {"3"}},
        {"two thousands separators read as two numbers", "1,234,567 users", "", {"1,234", "567"}},
        {"a number and its percentage differ", "12% more", "12 more", {"12%"}},
        {"a percentage and its number differ", "12 more", "12% more", {"12"}},
        {"Arabic-Indic digits, decimal and percent sign", "\u0661\u0662\u066B\u0665\u066A", "12.5%", {}},
        {"extended Arabic-Indic digits", "\u06F1\u06F2", "12", {}},
        {"Devanagari digits", "\u0967\u0968", "12", {}},
        {"fullwidth digits and percent", "\uFF11\uFF12\uFF05", "12%", {}},
        {"narrow no-break space before percent", "12\u202F%", "12 %", {}},
        {"no-break space before percent", "12\u00A0%", "12%", {}},
        {"source written with a comma", "12.5", "12,5", {}},
        {"repeats are all reported", "3 and 3 and 4", "4", {"3", "3"}},
        {"second point starts a new number", "1.2.3", "", {"1.2", "3"}},
        {"two blanks before percent keep the percent apart", "12  %", "12", {}},
        {"empty source makes every number invented", "7 and 8", "", {"7", "8"}},
        {"no numbers", "Managed the team", "", {}},
        {"percent sign alone is no number", "% of", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AiFabricationGuard::inventedNumbers(c.output, c.source), c.invented) << c.name;
    }
}

struct RedactCase {
    const char* name;
    std::string output;
    std::string source;
    std::optional<std::string_view> language;
    std::string expected;
};

TEST(AiFabricationGuardTest, RedactionReplacesOnlyInventedNumbers) {
    const std::vector<RedactCase> cases = {
        {"English", "Grew 12,5 % with 3 people", "12.5% in 2023", "en", "Grew 12,5 % with [add metric] people"},
        {"inside a word", "Team B3", "", "en", "Team B[add metric]"},
        {"German placeholder", "Up 40%", "", "de", "Up [Kennzahl ergänzen]"},
        {"Arabic placeholder", "3", "", "ar", "[أضف رقمًا]"},
        {"upper-case code falls back to English", "3", "", "DE", "[add metric]"},
        {"absent code falls back to English", "3", "", std::nullopt, "[add metric]"},
        {"unchanged without numbers", "No numbers here", "1", "en", "No numbers here"},
        {"known numbers stay as written", "\u0661\u0662 and 12", "12", "en", "\u0661\u0662 and 12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AiFabricationGuard::redactInventedNumbers(c.output, c.source, c.language), c.expected) << c.name;
    }
}

TEST(AiFabricationGuardTest, CanonicalFormOfNumbers) {
    EXPECT_EQ(AiFabricationGuard::canonicalNumber("12,5 %"), "12.5%");
    EXPECT_EQ(AiFabricationGuard::canonicalNumber("\u0661\u0662\u066B\u0665\u066A"), "12.5%");
    EXPECT_EQ(AiFabricationGuard::canonicalNumber("\uFF11\uFF12\u202F\uFF05"), "12%");
    EXPECT_EQ(AiFabricationGuard::canonicalNumber("\u0967\u0968\u0969"), "123");
}

TEST(AiFabricationGuardTest, InstructionCarriesTheLanguagesMetricPlaceholder) {
    EXPECT_EQ(AiFabricationGuard::noFabricationInstructionFor("en"),
              "IMPORTANT: Use only facts, employers, dates, and numbers that literally appear in the source text "
              "below. Never invent, estimate, or round a number, percentage, employer name, or date. If a metric "
              "would strengthen a sentence but is not stated in the source, write the placeholder [add metric] "
              "instead of a specific number.");
    EXPECT_EQ(AiFabricationGuard::noFabricationInstructionFor(std::nullopt),
              AiFabricationGuard::noFabricationInstructionFor("en"));
    const std::string german = AiFabricationGuard::noFabricationInstructionFor("de");
    EXPECT_THAT(german, HasSubstr("write the placeholder [Kennzahl ergänzen] instead"));
    EXPECT_THAT(german, Not(HasSubstr("[add metric]")));
    EXPECT_THAT(german, HasSubstr("IMPORTANT: Use only facts"));
}

TEST(AiPlaceholdersTest, LookupIsExactWithEnglishFallback) {
    EXPECT_EQ(AiPlaceholders::yourName("pt"), "[SEU NOME]");
    EXPECT_EQ(AiPlaceholders::addMetric("pt"), "[adicione uma métrica]");
    EXPECT_EQ(AiPlaceholders::yourName("uk"), "[ВАШЕ ІМ\u2019Я]");
    for (const char* code : {"pt-BR", "pt_BR", "PT", "xx", ""}) {
        EXPECT_EQ(AiPlaceholders::yourName(code), "[YOUR NAME]") << code;
        EXPECT_EQ(AiPlaceholders::addMetric(code), "[add metric]") << code;
    }
    EXPECT_EQ(AiPlaceholders::yourName(std::nullopt), "[YOUR NAME]");
}

TEST(AiPlaceholdersTest, TableHasEveryAppLanguageOnce) {
    const auto& codes = AiPlaceholders::supportedLanguageCodes();
    EXPECT_EQ(codes.front(), "en");
    const std::set<std::string_view> distinct(codes.begin(), codes.end());
    EXPECT_EQ(distinct, (std::set<std::string_view>{"ar", "cs", "da", "de", "en", "es", "fi", "fr",
                                                    "hi", "id", "it", "ja", "ko", "nb", "nl", "pl",
                                                    "pt", "ru", "sv", "th", "tr", "uk", "vi", "zh"}));
    for (const auto code : codes) {
        if (code != "en") {
            EXPECT_NE(AiPlaceholders::addMetric(code), "[add metric]") << code;
            EXPECT_NE(AiPlaceholders::yourName(code), "[YOUR NAME]") << code;
        }
    }
}

}  // namespace
}  // namespace quorvel
