#include "shared/cards/workspace_card.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(WorkspaceCardTest, MetaLineJoinsSourceAndEditedOnlyForSharedItems) {
    struct Case {
        const char* name;
        bool hasDocument;
        const char* edited;
        const char* expected;
    };
    const Case cases[] = {
        {"shared with edited label", false, "Edited 2h ago", "Team \xC2\xB7 Edited 2h ago"},
        {"shared without edited label", false, "", "Team"},
        {"owned with edited label", true, "Edited 2h ago", "Edited 2h ago"},
        {"owned without edited label", true, "", "Team"},
    };
    for (const Case& c : cases) {
        WorkspaceCardItem item;
        item.sourceLabel = "Team";
        item.hasDocument = c.hasDocument;
        EXPECT_EQ(workspaceCardMeta(item, c.edited), c.expected) << c.name;
    }
}

TEST(WorkspaceCardTest, TapTogglesInSelectionModeAndOpensOtherwise) {
    EXPECT_EQ(workspaceCardTap(true), WorkspaceCardTap::toggleSelection);
    EXPECT_EQ(workspaceCardTap(false), WorkspaceCardTap::open);
}

TEST(WorkspaceCardTest, ColoursFollowSelectionAndTheme) {
    const WorkspaceCardColors lightSelected = workspaceCardColors(true, false);
    EXPECT_EQ(lightSelected.fill, 0x1A173CFFU);
    EXPECT_EQ(lightSelected.outline, 0xFF173CFFU);
    const WorkspaceCardColors dark = workspaceCardColors(false, true);
    EXPECT_EQ(dark.fill, 0xFF1E293BU);
    EXPECT_EQ(dark.outline, 0xFF334155U);
    EXPECT_EQ(dark.star, 0xFFF59E0BU);
    EXPECT_EQ(workspaceCardColors(false, false).outline, 0xFFE2E8F0U);
}

TEST(WorkspaceCardTest, DocumentRowBadgeUsesPdfPathThenTitle) {
    EXPECT_EQ(documentRowBadgeFileName("a/b.pdf", "Title"), "a/b.pdf");
    EXPECT_EQ(documentRowBadgeFileName("", "Title.docx"), "Title.docx");
}

TEST(WorkspaceCardTest, RiskBannerTintsTheToneColour) {
    const RiskBannerColors colors = riskBannerColors(0xFFDC2626, false);
    EXPECT_EQ(colors.fill, 0x14DC2626U);
    EXPECT_EQ(colors.border, 0x4DDC2626U);
    EXPECT_EQ(colors.text, 0xFF0F172AU);
    EXPECT_EQ(riskBannerColors(0xFFEF4444, true).text, 0xFFF8FAFCU);
}

}  // namespace
}  // namespace quorvel
