#include "shared/feedback/adaptive_sheet.h"

#include <gtest/gtest.h>

#include "shared/styles/app_theme.h"

namespace quorvel::feedback {
namespace {

using layout::SheetPresentation;

TEST(AdaptiveSheetTest, NarrowWindowGivesBottomSheetWithRoundedTop) {
    const ThemeData theme = AppTheme::lightTheme();
    AdaptiveSheetOptions options;
    options.showDragHandle = true;
    options.isScrollControlled = true;
    const AdaptiveSheetPlan plan = planAdaptiveSheet(899, options, theme);
    EXPECT_EQ(plan.presentation, SheetPresentation::bottomSheet);
    EXPECT_EQ(plan.corners, (CornerRadii{16, 16, 0, 0}));
    EXPECT_EQ(plan.background, theme.colorScheme.surface);
    EXPECT_FALSE(plan.contentWidth.has_value());
    EXPECT_TRUE(plan.showDragHandle);
    EXPECT_TRUE(plan.scrollControlled);
}

TEST(AdaptiveSheetTest, DesktopWidthGivesFixedWidthDialogIgnoringSheetOnlyOptions) {
    const ThemeData theme = AppTheme::lightTheme();
    AdaptiveSheetOptions options;
    options.showDragHandle = true;
    options.isScrollControlled = true;
    options.shape = CornerRadii{4, 4, 4, 4};
    const AdaptiveSheetPlan plan = planAdaptiveSheet(900, options, theme);
    EXPECT_EQ(plan.presentation, SheetPresentation::centredDialog);
    EXPECT_EQ(plan.contentWidth, 480.0);
    EXPECT_EQ(plan.maxContentHeight, 600.0);
    EXPECT_EQ(plan.corners, (CornerRadii{16, 16, 16, 16}));
    EXPECT_EQ(plan.background, theme.dialog.color);
    EXPECT_FALSE(plan.showDragHandle);
    EXPECT_FALSE(plan.scrollControlled);
}

TEST(AdaptiveSheetTest, GivenBackgroundAndShapeWin) {
    const ThemeData theme = AppTheme::darkTheme();
    AdaptiveSheetOptions options;
    options.backgroundColor = 0xFF112233;
    options.shape = CornerRadii{8, 8, 8, 8};
    options.maxDialogWidth = 640;
    EXPECT_EQ(planAdaptiveSheet(500, options, theme).corners, (CornerRadii{8, 8, 8, 8}));
    EXPECT_EQ(planAdaptiveSheet(500, options, theme).background, 0xFF112233u);
    EXPECT_EQ(planAdaptiveSheet(1000, options, theme).background, 0xFF112233u);
    EXPECT_EQ(planAdaptiveSheet(1000, options, theme).contentWidth, 640.0);
}

TEST(AdaptiveSheetTest, WideSurfaceStartsAtTheDesktopBreakpoint) {
    EXPECT_FALSE(isWideSurface(899.5));
    EXPECT_TRUE(isWideSurface(900));
}

}  // namespace
}  // namespace quorvel::feedback
