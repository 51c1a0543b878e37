#include "shared/widgets/small_layout_rules.h"

#include <gtest/gtest.h>

namespace quorvel::widgets {
namespace {

TEST(MinViewport, ShowsChildOnlyWhenBothDirectionsFit) {
  struct Row {
    const char* name;
    std::optional<double> width;
    std::optional<double> height;
    bool shows;
  };
  const Row rows[] = {
      {"95x400", 95, 400, false},
      {"400x95", 400, 95, false},
      {"96x96", 96, 96, true},
      {"unbounded height", 96, std::nullopt, true},
      {"unbounded height, narrow", 95, std::nullopt, false},
      {"unbounded both", std::nullopt, std::nullopt, true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(minViewportShowsChild(row.width, row.height), row.shows) << row.name;
  }
}

TEST(KeyboardLeavesLittleRoom, NeedsAKeyboardAndLessThan300Left) {
  struct Row {
    const char* name;
    double windowHeight;
    double keyboard;
    bool expected;
  };
  const Row rows[] = {
      {"700 with 420 keyboard", 700, 420, true},
      {"700 with 350 keyboard", 700, 350, false},
      {"700 with 400 keyboard leaves exactly 300", 700, 400, false},
      {"no keyboard", 700, 0, false},
      {"short window without keyboard", 200, 0, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(keyboardLeavesLittleRoom(row.windowHeight, row.keyboard), row.expected) << row.name;
  }
}

TEST(ResponsiveFormRow, StacksBelow600AndSharesTheRowFrom600) {
  const std::vector<double> heights{48, 56, 48};
  const auto stacked = layoutFormRow(599, 599, heights);
  ASSERT_EQ(stacked.size(), 3U);
  EXPECT_DOUBLE_EQ(stacked[1].y, 48 + 16);
  EXPECT_DOUBLE_EQ(stacked[2].y, 48 + 16 + 56 + 16);
  for (const auto& slot : stacked) {
    EXPECT_DOUBLE_EQ(slot.x, 0);
    EXPECT_DOUBLE_EQ(slot.width, 599);
  }

  const auto row = layoutFormRow(600, 632, heights);
  ASSERT_EQ(row.size(), 3U);
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_DOUBLE_EQ(row[i].y, 0) << i;
    EXPECT_DOUBLE_EQ(row[i].width, 200) << i;
    EXPECT_DOUBLE_EQ(row[i].x, 216.0 * static_cast<double>(i)) << i;
    EXPECT_DOUBLE_EQ(row[i].height, heights[i]) << i;
  }
  // No gap after the last field.
  EXPECT_DOUBLE_EQ(row[2].x + row[2].width, 632);
}

TEST(ResponsiveFormRow, DecidesOnTheWindowWidthNotTheSlotWidth) {
  const auto slots = layoutFormRow(1200, 300, {40, 40});
  EXPECT_DOUBLE_EQ(slots[1].y, 0);
  EXPECT_DOUBLE_EQ(slots[1].x, 158);
}

}  // namespace
}  // namespace quorvel::widgets
