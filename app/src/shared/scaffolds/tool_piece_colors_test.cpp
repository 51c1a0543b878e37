#include "shared/scaffolds/tool_piece_colors.h"

#include <gtest/gtest.h>

namespace quorvel::scaffolds {
namespace {

TEST(ToolNoticeColorsTest, ErrorHasNoBorderNeutralHasOne) {
  const auto errorLight = ToolNoticeColors::forTone(ToolNoticeTone::error, false);
  EXPECT_FALSE(errorLight.border.has_value());
  EXPECT_EQ(errorLight.fill, 0xFFFEE2E2U);
  EXPECT_EQ(errorLight.title, 0xFFB91C1CU);
  EXPECT_EQ(errorLight.message, 0xFFB91C1CU);
  const auto errorDark = ToolNoticeColors::forTone(ToolNoticeTone::error, true);
  EXPECT_EQ(errorDark.fill, 0xFF4A1A1AU);
  EXPECT_EQ(errorDark.icon, 0xFFFCA5A5U);

  const auto neutralLight = ToolNoticeColors::forTone(ToolNoticeTone::neutral, false);
  ASSERT_TRUE(neutralLight.border.has_value());
  EXPECT_EQ(*neutralLight.border, 0xFFE2E8F0U);
  EXPECT_EQ(neutralLight.fill, kWhite);
  EXPECT_EQ(neutralLight.icon, 0xFF576174U);
  EXPECT_EQ(neutralLight.message, 0xFF475569U);
  const auto neutralDark = ToolNoticeColors::forTone(ToolNoticeTone::neutral, true);
  EXPECT_EQ(*neutralDark.border, 0xFF334155U);
  EXPECT_EQ(neutralDark.title, 0xFFF8FAFCU);
}

}  // namespace
}  // namespace quorvel::scaffolds
