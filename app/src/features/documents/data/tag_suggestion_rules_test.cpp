#include "features/documents/data/tag_suggestion_rules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::documents::tag_rules {
namespace {

using ::testing::ElementsAre;

const TagRule& ruleTagged(const std::string& tag) {
    const auto& rules = defaultRules();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const TagRule& rule) { return rule.tag == tag; });
    if (found == rules.end()) {
        throw std::out_of_range(tag);
    }
    return *found;
}

std::vector<std::string> tagsOf(const TagSuggestionResult& result) {
    std::vector<std::string> tags;
    for (const SuggestedTag& suggestion : result.suggestions) {
        tags.push_back(suggestion.tag);
    }
    return tags;
}

const SuggestedTag* suggestionTagged(const TagSuggestionResult& result, const std::string& tag) {
    for (const SuggestedTag& suggestion : result.suggestions) {
        if (suggestion.tag == tag) {
            return &suggestion;
        }
    }
    return nullptr;
}

TEST(TagRulesTable, HoldsTheRulesInOrderWithLowerCaseKeywords) {
    const auto& rules = defaultRules();
    ASSERT_EQ(rules.size(), 47u);
    EXPECT_EQ(rules.front().tag, "Invoice");
    EXPECT_EQ(rules[27].tag, "Driver License");
    EXPECT_EQ(rules.back().tag, "Recurring");
    for (const TagRule& rule : rules) {
        for (const auto* list : {&rule.keywords, &rule.negativeKeywords}) {
            for (const std::string& keyword : *list) {
                EXPECT_EQ(keyword, lowerText(keyword)) << rule.tag;
            }
        }
        EXPECT_GT(rule.baseConfidence, 0.0) << rule.tag;
        EXPECT_LE(rule.baseConfidence, 1.0) << rule.tag;
    }
    EXPECT_EQ(&defaultRules(), &rules);
}

TEST(TagRulesText, PrepareLowerCasesTextThenTitle) {
    EXPECT_EQ(prepareText(std::string("Total DUE"), "My INVOICE"), "total due my invoice");
    EXPECT_EQ(prepareText(std::nullopt, "Title"), " title");
    EXPECT_EQ(prepareText(std::string(), "Title"), " title");
    EXPECT_EQ(prepareText(std::string("Text"), ""), "text");
    EXPECT_EQ(prepareText(std::nullopt, ""), "");
    // Full Unicode lower-casing: the Kelvin sign becomes an ASCII k.
    EXPECT_EQ(prepareText(std::string("\u212AWH ÉTÉ"), ""), "kwh été");
}

TEST(TagRulesMatch, ScoresByTheShareOfKeywordsFound) {
    struct Row {
        const char* name;
        const char* tag;
        const char* text;
        std::optional<double> score;
        const char* reason;
    };
    const Row rows[] = {
        // "inv" is found inside "invoice": two of five keywords.
        {"substring counts", "Invoice", "invoice", 0.95 * (0.5 + 0.5 * 2 / 5), "Found: invoice, inv"},
        {"one keyword", "Loan", "loan", 0.85 * (0.5 + 0.5 / 6), "Found \"loan\""},
        {"rx inside a word", "Prescription", "karl marx", 0.9 * (0.5 + 0.5 / 6), "Found \"rx\""},
        {"all keywords", "Amazon", "fulfilled by amazon.com prime", 0.95, "Found 4 matching keywords"},
        {"no keyword", "Loan", "nothing here", std::nullopt, ""},
        {"negative keyword wins", "Gas Bill", "gas bill paid at the gas station", std::nullopt, ""},
        {"gasoline forbids", "Gas Bill", "gasoline gas bill natural gas", std::nullopt, ""},
        {"paid inside unpaid", "Unpaid", "unpaid amount due", std::nullopt, ""},
        {"paid matches unpaid", "Paid", "unpaid amount due", 0.9 * (0.5 + 0.5 / 4), "Found \"paid\""},
        {"electric car", "Electric Bill", "electric car charging kwh", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        const auto match = matchRule(ruleTagged(row.tag), row.text);
        ASSERT_EQ(match.has_value(), row.score.has_value()) << row.name;
        if (match) {
            EXPECT_DOUBLE_EQ(match->score, *row.score) << row.name;
            EXPECT_EQ(match->reason, row.reason) << row.name;
        }
    }
}

TEST(TagRulesMatch, ReasonNamesOneToThreeKeywordsElseCountsThem) {
    EXPECT_EQ(reasonFor({"tax"}), "Found \"tax\"");
    EXPECT_EQ(reasonFor({"tax", "vat"}), "Found: tax, vat");
    EXPECT_EQ(reasonFor({"tax", "vat", "gst"}), "Found: tax, vat, gst");
    EXPECT_EQ(reasonFor({"tax", "vat", "gst", "irs"}), "Found 4 matching keywords");
}

TEST(TagRulesYear, FindsTheMostFrequentWholeWordYear) {
    struct Row {
        const char* name;
        const char* text;
        std::optional<std::string> year;
    };
    const Row rows[] = {
        {"most frequent", "2024 then 2019 and 2019", "2019"},
        {"first among equals", "2024 and 2019", "2024"},
        {"out of range", "2031 and 2009", std::nullopt},
        {"inside a number", "12019 20190", std::nullopt},
        {"letters and underscore touch", "x2019 2019_ 2019a", std::nullopt},
        {"punctuation separates", "(2019), 2010-2029", "2019"},
        {"bounds", "2010 2029 2029", "2029"},
        {"non-ascii neighbour", "é2015é", "2015"},
        {"none", "no year", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mostFrequentYear(row.text), row.year) << row.name;
    }
    const SuggestedTag fromText = yearSuggestion("paid 2021", 1999);
    EXPECT_EQ(fromText, (SuggestedTag{"2021", TagCategory::custom, 0.9, "Document year detected", false, false}));
    EXPECT_EQ(yearSuggestion("no year", 2023).tag, "2023");
}

TEST(TagRulesRank, AddsTheYearAndSortsByConfidence) {
    const TagSuggestionResult result = rank(" loan 2022", {}, 2020, "doc-1");
    EXPECT_EQ(result.documentId, "doc-1");
    EXPECT_EQ(result.totalRulesMatched, 1);
    EXPECT_THAT(tagsOf(result), ElementsAre("2022", "Loan"));
}

TEST(TagRulesRank, KeepsAtMostEightAndCountsEveryMatchedRule) {
    const std::string text =
        "invoice receipt tax expense internet bank statement credit card loan insurance prescription contract "
        "nda lease payslip passport flight hotel visa transcript diploma amazon warranty 2020";
    const TagSuggestionResult result = rank(text, {}, 2020, "d");
    EXPECT_EQ(result.suggestions.size(), kMaxSuggestions);
    EXPECT_GT(result.totalRulesMatched, 8);
    for (std::size_t index = 1; index < result.suggestions.size(); ++index) {
        EXPECT_GE(result.suggestions[index - 1].confidence, result.suggestions[index].confidence);
    }
    // Partial matches score below the year's 0.9, so the year leads.
    EXPECT_EQ(result.suggestions.front().tag, "2020");
}

TEST(TagRulesRank, LearnedCountsBendTheScore) {
    const double raw = 0.85 * (0.5 + 0.5 / 6);  // "loan" alone
    struct Row {
        const char* name;
        std::int64_t accepted;
        std::int64_t rejected;
        std::optional<double> confidence;  // none: held back
    };
    const Row rows[] = {
        {"nothing learned", 0, 0, raw},
        {"accepted more", 2, 1, raw + 0.1},
        {"rejected more", 0, 2, raw - 0.15},
        {"equal counts", 1, 1, raw},
        {"three rejections still shown", 0, 3, raw - 0.15},
        {"four rejections hide", 0, 4, std::nullopt},
        {"one acceptance brings it back", 1, 4, raw - 0.15},
    };
    for (const Row& row : rows) {
        UserTagPreferences learned;
        if (row.accepted > 0) {
            learned.acceptedTags["Loan"] = row.accepted;
        }
        if (row.rejected > 0) {
            learned.rejectedTags["Loan"] = row.rejected;
        }
        const TagSuggestionResult result = rank(" loan", learned, 2020, "d");
        EXPECT_EQ(result.totalRulesMatched, 1) << row.name;
        const SuggestedTag* loan = suggestionTagged(result, "Loan");
        ASSERT_EQ(loan != nullptr, row.confidence.has_value()) << row.name;
        if (loan != nullptr) {
            EXPECT_NEAR(loan->confidence, *row.confidence, 1e-12) << row.name;
        }
    }
}

TEST(TagRulesRank, ARaisedScoreStopsAtOneAndTheYearIsNeverAdjusted) {
    UserTagPreferences learned;
    learned.acceptedTags["Amazon"] = 1;
    learned.rejectedTags["2024"] = 9;
    const TagSuggestionResult result = rank("fulfilled by amazon.com prime 2024", learned, 2020, "d");
    ASSERT_GE(result.suggestions.size(), 2u);
    EXPECT_EQ(result.suggestions[0].tag, "Amazon");
    EXPECT_EQ(result.suggestions[0].confidence, 1.0);
    const SuggestedTag* year = suggestionTagged(result, "2024");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->confidence, 0.9);
}

TEST(TagRulesRank, KeepsOnlyTheFirstSuggestionOfATag) {
    TagRule first{"Same", TagCategory::legal, {"alpha"}, {}, 0.5};
    TagRule second{"Same", TagCategory::legal, {"beta"}, {}, 0.8};
    const TagSuggestionResult result = rank("alpha beta", {}, 2020, "d", {first, second});
    EXPECT_EQ(result.totalRulesMatched, 2);
    ASSERT_THAT(tagsOf(result), ElementsAre("2020", "Same"));
    EXPECT_DOUBLE_EQ(result.suggestions[1].confidence, 0.8);
}

}  // namespace
}  // namespace quorvel::documents::tag_rules
