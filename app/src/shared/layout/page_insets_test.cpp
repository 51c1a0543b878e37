#include "shared/layout/page_insets.h"

#include <gtest/gtest.h>

namespace quorvel::layout {
namespace {

TEST(PageInsetsTest, CentreTheColumnOnTheDesktopSurface) {
    struct Row {
        const char* name;
        double width;
        PageWidth page;
        double gutter;
        double column;
        double inset;
    };
    const Row rows[] = {
        {"form at 1000", 1000, PageWidth::form, 60, 640, 180},
        {"wide at 900", 900, PageWidth::wide, 54, 792, 54},
        {"wide at 1000", 1000, PageWidth::wide, 60, 880, 60},
        {"wide at 1200 hits the maximum", 1200, PageWidth::wide, 72, 960, 120},
        {"gutter clamps at 96", 2000, PageWidth::wide, 96, 960, 520},
        {"form at 900", 900, PageWidth::form, 54, 640, 130},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(pageGutterFor(row.width), row.gutter);
        EXPECT_DOUBLE_EQ(columnWidthFor(row.width, columnMaxWidth(row.page)), row.column);
        const HorizontalInsets insets = desktopPageInsets(row.width, row.page);
        EXPECT_DOUBLE_EQ(insets.left, row.inset);
        EXPECT_DOUBLE_EQ(insets.right, row.inset);
    }
}

TEST(PageInsetsTest, ZeroBelowTheDesktopSurface) {
    EXPECT_EQ(desktopPageInsets(700, PageWidth::form), HorizontalInsets{});
    EXPECT_EQ(desktopPageInsets(899.9), HorizontalInsets{});
    EXPECT_DOUBLE_EQ(pageGutterFor(100), 24);  // lower clamp
    EXPECT_DOUBLE_EQ(desktopPageInsets(900).left, 54);
}

TEST(PageInsetsTest, NarrowBodyPadsOnlyPastTheSlack) {
    EXPECT_EQ(narrowPageBody(768, PageWidth::form), (NarrowPageBody{720, 0}));
    EXPECT_EQ(narrowPageBody(768.5, PageWidth::form), (NarrowPageBody{720, 24}));
    EXPECT_EQ(narrowPageBody(899, PageWidth::wide), (NarrowPageBody{1200, 0}));
}

}  // namespace
}  // namespace quorvel::layout
