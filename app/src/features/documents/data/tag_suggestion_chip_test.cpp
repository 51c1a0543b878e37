#include "features/documents/data/tag_suggestion_chip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::documents::tag_chip {
namespace {

using ::testing::ElementsAre;

TEST(TagChipTest, BadgeShowsOnlyOnUnselectedChipsWithAConfidence) {
    EXPECT_EQ(badgeText(false, 0.876), "88%");
    EXPECT_EQ(badgeText(false, 0.005), "1%");
    EXPECT_EQ(badgeText(false, 1.0), "100%");
    EXPECT_EQ(badgeText(true, 0.9), std::nullopt);
    EXPECT_EQ(badgeText(false, std::nullopt), std::nullopt);
}

TEST(TagChipTest, BadgeColourSteps) {
    struct Row {
        double confidence;
        std::uint32_t color;
    };
    const Row rows[] = {{1.0, 0x2E7D32}, {0.9, 0x2E7D32},  {0.89, 0x689F38}, {0.75, 0x689F38},
                        {0.74, 0xFFA000}, {0.6, 0xFFA000}, {0.59, 0x757575}, {0.0, 0x757575}};
    for (const Row& row : rows) {
        EXPECT_EQ(badgeColor(row.confidence), row.color) << row.confidence;
    }
}

TEST(TagChipTest, TooltipFallsBackToTheTapAction) {
    EXPECT_EQ(tooltip(true, std::nullopt), "Tap to remove tag");
    EXPECT_EQ(tooltip(false, std::nullopt), "Tap to add tag");
    EXPECT_EQ(tooltip(false, std::string("Found \"tax\"")), "Found \"tax\"");
}

TEST(TagChipTest, PanelOffersTheUnselectedAmongTheSixBest) {
    std::vector<SuggestedTag> suggestions;
    for (const char* tag : {"a", "b", "c", "d", "e", "f", "g"}) {
        suggestions.push_back(SuggestedTag{tag});
    }
    std::vector<std::string> offered;
    for (const SuggestedTag& suggestion : offeredSuggestions(suggestions, {"b", "g"})) {
        offered.push_back(suggestion.tag);
    }
    EXPECT_THAT(offered, ElementsAre("a", "c", "d", "e", "f"));
}

}  // namespace
}  // namespace quorvel::documents::tag_chip
