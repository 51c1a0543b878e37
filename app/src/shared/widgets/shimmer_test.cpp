#include "shared/widgets/shimmer.h"

#include <gtest/gtest.h>

#include "shared/widgets/skeleton_card.h"

namespace quorvel::widgets {
namespace {

using std::chrono::milliseconds;

TEST(Shimmer, ColoursKeepALightBoxInDarkMode) {
  EXPECT_EQ(shimmerColors(Brightness::light).base, 0xFFE2E8F0U);
  EXPECT_EQ(shimmerColors(Brightness::dark).base, 0xFFF8FAFCU);
  EXPECT_EQ(shimmerColors(Brightness::light).highlight, 0xFFF1F5F9U);
  EXPECT_EQ(shimmerColors(Brightness::dark).highlight, 0xFFF1F5F9U);
}

TEST(Shimmer, ValueEasesOverOnePeriodAndRepeatsWithoutReversing) {
  EXPECT_NEAR(shimmerValue(milliseconds(0)), 0.0, 1e-9);
  EXPECT_NEAR(shimmerValue(milliseconds(750)), 0.5, 1e-6);
  EXPECT_LT(shimmerValue(milliseconds(150)), 0.1 - 0.02);  // slow start
  EXPECT_GT(shimmerValue(milliseconds(1350)), 0.9 + 0.02);  // slow end
  EXPECT_NEAR(shimmerValue(milliseconds(1500 + 375)), shimmerValue(milliseconds(375)), 1e-9);
  EXPECT_NEAR(shimmerValue(milliseconds(1499)), 1.0, 1e-3);
}

TEST(Shimmer, BandSweepsFromTheLeftEdgeToPastTheRightEdge) {
  struct Row {
    double value;
    double startX;
    double endX;
  };
  const Row rows[] = {{0.0, 0, 100}, {0.5, 100, 200}, {1.0, 200, 300}};
  for (const auto& row : rows) {
    const auto span = shimmerSpan(row.value, 200);
    EXPECT_DOUBLE_EQ(span.startX, row.startX) << row.value;
    EXPECT_DOUBLE_EQ(span.endX, row.endX) << row.value;
  }
}

TEST(SkeletonCard, ExtraLinesFollowTheHeightLeftInside) {
  struct Row {
    double height;
    int lines;
  };
  const Row rows[] = {{88, 0}, {93, 0}, {94, 1}, {96, 1}, {112, 1}, {113, 1}, {114, 2}, {120, 2}, {400, 2}};
  for (const auto& row : rows) {
    EXPECT_EQ(skeletonExtraLineCount(row.height), row.lines) << row.height;
  }
}

}  // namespace
}  // namespace quorvel::widgets
