#include "core/text/date_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

namespace quorvel::text {
namespace {

TEST(DateQueryTest, ListsHitsPerLexiconWithTheirPrepositions) {
    const auto hits = findDateHits("files from 2023");
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0], (FoundDateHit{"en", YearHit{{11, 15}, 2023}}));
    EXPECT_EQ(hits[1], (FoundDateHit{"en", PrepHit{{6, 11}, DatePreposition::within}}));
    for (const FoundDateHit& hit : hits) {
        EXPECT_NE(hit.languageCode, "ru");
        EXPECT_NE(hit.languageCode, "ja");
    }
}

TEST(DateQueryTest, PositionsAreInTheUnfoldedQuery) {
    // "Ｓｉｎｃｅ" is five full-width letters: one UTF-16 unit each, three UTF-8 bytes each.
    const auto hits = findDateHits("Ｓｉｎｃｅ März 2024");
    const auto german = std::find_if(hits.begin(), hits.end(), [](const FoundDateHit& hit) {
        return hit.languageCode == "de" && std::holds_alternative<MonthHit>(hit.hit);
    });
    ASSERT_NE(german, hits.end());
    EXPECT_EQ(std::get<MonthHit>(german->hit), (MonthHit{{6, 15}, 3, 2024}));
}

TEST(DateQueryTest, DescribesHitsOnOneLine) {
    EXPECT_EQ(describeDateHit(YearHit{{11, 15}, 2023}), "YearHit 2023 [11,15)");
    EXPECT_EQ(describeDateHit(MonthHit{{0, 5}, 3, std::nullopt}), "MonthHit 3 [0,5)");
    EXPECT_EQ(describeDateHit(MonthHit{{6, 16}, 3, 2024}), "MonthHit 3/2024 [6,16)");
    EXPECT_EQ(describeDateHit(RangeHit{{0, 9}, 2019, 2021}), "RangeHit 2019-2021 [0,9)");
    EXPECT_EQ(describeDateHit(RelativeHit{{0, 5}, RelativeDate::today}), "RelativeHit RelativeDate.today [0,5)");
    EXPECT_EQ(describeDateHit(RollingHit{{0, 20}, 3, DateUnit::week}), "RollingHit 3 DateUnit.week [0,20)");
    EXPECT_EQ(describeDateHit(PrepHit{{0, 6}, DatePreposition::since}), "PrepHit DatePreposition.since [0,6)");
    EXPECT_EQ(describeDateHits("nothing to see"), "none");
    EXPECT_EQ(describeDateHits(""), "none");
    EXPECT_EQ(describeDateHits("yesterday").rfind("en: RelativeHit RelativeDate.yesterday [0,9)", 0), 0u);
}

}  // namespace
}  // namespace quorvel::text
