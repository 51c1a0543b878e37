#include "shared/styles/argb.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ArgbTest, OpacityRoundsHalfAwayFromZeroAndKeepsRgb) {
  struct Row {
    const char* name;
    Argb color;
    double opacity;
    Argb expected;
  };
  const Row rows[] = {
      {"0.04", kBlack, 0.04, 0x0A000000},   {"0.06", kBlack, 0.06, 0x0F000000},
      {"0.08", kBlack, 0.08, 0x14000000},   {"0.2", kBlack, 0.2, 0x33000000},
      {"0.3 rounds up", kBlack, 0.3, 0x4D000000},
      {"0.5 rounds up", 0xFFE2E8F0, 0.5, 0x80E2E8F0},
      {"0.12", 0xFF16A34A, 0.12, 0x1F16A34A}, {"0.14", 0xFFD97706, 0.14, 0x24D97706},
      {"0.1", 0xFF2563EB, 0.1, 0x1A2563EB},  {"replaces alpha", 0x12345678, 1.0, 0xFF345678},
      {"clamped high", kBlack, 2.0, 0xFF000000}, {"clamped low", kWhite, -1.0, 0x00FFFFFF},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(withOpacity(row.color, row.opacity), row.expected) << row.name;
  }
}

TEST(ArgbTest, AlphaBlend) {
  EXPECT_EQ(alphaBlend(kTransparent, 0xFF123456), 0xFF123456U);
  EXPECT_EQ(alphaBlend(0xFF00FF00, 0xFF123456), 0xFF00FF00U);
  // Half white over black lands in the middle.
  EXPECT_EQ(alphaBlend(0x80FFFFFF, kBlack), 0xFF808080U);
  // Over a transparent background the foreground keeps its own alpha.
  EXPECT_EQ(alphaBlend(0x80FF0000, kTransparent), 0x80FF0000U);
}

}  // namespace
}  // namespace quorvel
