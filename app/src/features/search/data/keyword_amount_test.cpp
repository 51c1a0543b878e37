#include "features/search/data/keyword_amount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::search {
namespace {

struct AmountCase {
    const char* text;
    const char* normalized;
    std::optional<double> value;
};

TEST(KeywordAmountTest, NormalizesThousandsAndDecimalSeparators) {
    const std::vector<AmountCase> cases = {
        {"€1.234,56", "1234.56", 1234.56},
        {"1,234,567", "1234567", 1234567.0},
        {"12,5", "12.5", 12.5},
        {"1,234.50", "1234.50", 1234.5},
        {"1.234", "1.234", 1.234},
        {"$ 99", "99", 99.0},
        {"1234,5678", "1234.5678", 1234.5678},
        {"12,34,567", "12.34.567", std::nullopt},
        {"1,2345", "1.2345", 1.2345},
        {"1.2.3", "1.2.3", std::nullopt},
        {"n/a", "", std::nullopt},
        {"-5", "5", 5.0},
        {".5", ".5", 0.5},
        {"5.", "5.", 5.0},
        {".", ".", std::nullopt},
    };
    for (const AmountCase& row : cases) {
        EXPECT_EQ(KeywordAmount::normalizeText(row.text), row.normalized) << row.text;
        EXPECT_EQ(KeywordAmount::parseText(row.text), row.value) << row.text;
    }
}

TEST(KeywordAmountTest, TakesTheFirstKeyThatGivesAnAmount) {
    using documents::DocumentMap;
    const std::vector<std::pair<const char*, std::pair<DocumentMap, std::optional<double>>>> cases = {
        {"a number as a real", {DocumentMap{{"total", 42}}, 42.0}},
        {"key order wins", {DocumentMap{{"grand_total", 1}, {"amount", 2}, {"total", 3}}, 3.0}},
        {"an unreadable text falls through", {DocumentMap{{"total", "n/a"}, {"amount", "12,5"}}, 12.5}},
        {"other values are passed over", {DocumentMap{{"total", true}, {"amount", nullptr}, {"Total", {1}}, {"Amount", 7.5}}, 7.5}},
        {"upper-case and grand total", {DocumentMap{{"grand_total", "1,234"}}, 1234.0}},
        {"no key", {DocumentMap{{"sum", 10}}, std::nullopt}},
        {"nothing reads", {DocumentMap{{"total", "-"}, {"amount", ""}}, std::nullopt}},
    };
    for (const auto& [name, row] : cases) {
        EXPECT_EQ(KeywordAmount::ofData(row.first), row.second) << name;
    }
    documents::Document document;
    EXPECT_EQ(KeywordAmount::ofDocument(document), std::nullopt);
    document.extractedData = DocumentMap{{"Total", "€1.234,56"}};
    EXPECT_EQ(KeywordAmount::ofDocument(document), 1234.56);
}

}  // namespace
}  // namespace quorvel::search
