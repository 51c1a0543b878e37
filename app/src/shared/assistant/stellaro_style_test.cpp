#include "shared/assistant/stellaro_style.h"

#include <gtest/gtest.h>

namespace quorvel::stellaro {
namespace {

TEST(StellaroStyleTest, IconFrameSwitchesIconSizeAt46) {
    EXPECT_EQ(iconFrameIconSize(46), 23.0);
    EXPECT_EQ(iconFrameIconSize(45), 20.0);
    EXPECT_EQ(iconFrameIconSize(kHeroFrameSize), 23.0);
    EXPECT_EQ(iconFrameIconSize(kSectionFrameSize), 20.0);
}

TEST(StellaroStyleTest, FillsFollowThemeAndKeepAccentHue) {
    const Argb accent = 0xFF173CFF;
    EXPECT_EQ(iconFrameFill(accent, false), 0x1A173CFFU);
    EXPECT_EQ(iconFrameFill(accent, true), 0x2E173CFFU);
    EXPECT_EQ(pillFill(accent, false), 0x14173CFFU);
    EXPECT_EQ(pillFill(accent, true), 0x29173CFFU);
    EXPECT_EQ(filterPillSelectedFill(accent, true), 0x33173CFFU);
    EXPECT_EQ(surface(true), 0xFF1E293BU);
    EXPECT_EQ(mutedText(false), 0xFF475569U);
    EXPECT_EQ(faintText(true), 0xFF94A3B8U);
}

}  // namespace
}  // namespace quorvel::stellaro
