#include "shared/scaffolds/desktop_page_layout.h"

#include <gtest/gtest.h>

namespace quorvel::scaffolds {
namespace {

using layout::PageWidth;

TEST(DesktopColumnInsetTest, CentresTheColumnWithTheGutter) {
  EXPECT_DOUBLE_EQ(desktopColumnInset(1000, PageWidth::form), 180);
  EXPECT_DOUBLE_EQ(desktopColumnInset(900, PageWidth::wide), 54);
  EXPECT_DOUBLE_EQ(desktopColumnInset(2000, PageWidth::wide), 520);
  EXPECT_DOUBLE_EQ(desktopColumnInset(0, PageWidth::wide), 0);
}

TEST(DesktopPageTopPaddingTest, CustomBarLeavesOutTheSafeArea) {
  EXPECT_DOUBLE_EQ(desktopPageTopPadding(false, 10), 38);
  EXPECT_DOUBLE_EQ(desktopPageTopPadding(true, 10), 28);
}

TEST(HeaderLeadingTest, PicksTheControlByRoute) {
  struct Row {
    const char* name;
    bool own;
    bool implies;
    HeaderRouteContext route;
    HeaderLeading expected;
  };
  const Row rows[] = {
      {"own leading wins", true, false, {true, true, false, true}, HeaderLeading::own},
      {"no implied leading", false, false, {true, false, false, true}, HeaderLeading::none},
      {"pushed route", false, true, {true, false, false, true}, HeaderLeading::back},
      {"full-screen dialog", false, true, {true, true, false, true}, HeaderLeading::close},
      {"first route under router", false, true, {false, false, true, true},
       HeaderLeading::backToDashboard},
      {"first route without router", false, true, {false, false, true, false},
       HeaderLeading::none},
      {"not first, not dismissible", false, true, {false, false, false, true},
       HeaderLeading::none},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(headerLeadingFor(row.own, row.implies, row.route), row.expected) << row.name;
  }
}

TEST(DesktopHeaderInsetsTest, LeadingHangsInTheGutterFromInset80) {
  EXPECT_EQ(desktopHeaderInsets(180, true), (HeaderInsets{124, 180}));
  EXPECT_EQ(desktopHeaderInsets(80, true), (HeaderInsets{24, 80}));
  EXPECT_EQ(desktopHeaderInsets(79.9, true), (HeaderInsets{79.9, 79.9}));
  EXPECT_EQ(desktopHeaderInsets(180, false), (HeaderInsets{180, 180}));
}

TEST(DesktopHeaderTest, EmptyOnlyWithNothingToShow) {
  EXPECT_TRUE(desktopHeaderIsEmpty(false, false, false));
  EXPECT_FALSE(desktopHeaderIsEmpty(true, false, false));
  EXPECT_FALSE(desktopHeaderIsEmpty(false, true, false));
  EXPECT_FALSE(desktopHeaderIsEmpty(false, false, true));
}

TEST(ColumnEndFabTest, SitsOnTheColumnEndAboveTheContentBottom) {
  ColumnEndFabInput input;
  input.frameWidth = 1000;  // form column 640 from 180 to 820
  input.columnMaxWidth = layout::kFormColumnMaxWidth;
  input.contentBottom = 800;
  input.buttonWidth = 56;
  input.buttonHeight = 56;
  EXPECT_EQ(columnEndFabPosition(input), (FabPosition{764, 716}));

  input.rightToLeft = true;
  EXPECT_EQ(columnEndFabPosition(input), (FabPosition{180, 716}));

  input.snackBarHeight = 48;  // 800 - 48 - 56 - 16 = 680 is higher
  EXPECT_DOUBLE_EQ(columnEndFabPosition(input).y, 680);
  input.snackBarHeight = 4;  // 800 - 4 - 56 - 16 = 724 is lower: keeps 716
  EXPECT_DOUBLE_EQ(columnEndFabPosition(input).y, 716);
}

}  // namespace
}  // namespace quorvel::scaffolds
