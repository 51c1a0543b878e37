#include "shared/styles/app_colors.h"

#include <gtest/gtest.h>

#include "shared/styles/app_theme.h"

namespace quorvel {
namespace {

struct PaletteRow {
  const char* name;
  Argb (AppColors::*getter)() const;
  Argb light;
  Argb dark;
};

const PaletteRow kPalette[] = {
    {"textPrimary", &AppColors::textPrimary, 0xFF0F172A, 0xFFF8FAFC},
    {"textSecondary", &AppColors::textSecondary, 0xFF475569, 0xFFCBD5E1},
    {"textMuted", &AppColors::textMuted, 0xFF576174, 0xFF94A3B8},
    {"iconSecondary", &AppColors::iconSecondary, 0xFF64748B, 0xFF94A3B8},
    {"background", &AppColors::background, 0xFFFFFFFF, 0xFF0F172A},
    {"surfaceAlt", &AppColors::surfaceAlt, 0xFFEDEFF3, 0xFF0F172A},
    {"paperSunk", &AppColors::paperSunk, 0xFFEDEFF3, 0xFF06090E},
    {"inputFill", &AppColors::inputFill, 0xFFFFFFFF, 0xFF1E293B},
    {"inputBorder", &AppColors::inputBorder, 0xFFE2E8F0, 0xFF475569},
    {"rule", &AppColors::rule, 0xFFDCE1E8, 0xFF334155},
    {"ruleStrong", &AppColors::ruleStrong, 0xFF9AA3B2, 0xFF4A5466},
    {"slate50", &AppColors::slate50, 0xFFF8FAFC, 0xFF0F172A},
    {"slate100", &AppColors::slate100, 0xFFF1F5F9, 0xFF1E293B},
    {"slate200", &AppColors::slate200, 0xFFE2E8F0, 0xFF334155},
    {"slate300", &AppColors::slate300, 0xFFCBD5E1, 0xFF475569},
    {"slate400", &AppColors::slate400, 0xFF94A3B8, 0xFF94A3B8},
    {"slate500", &AppColors::slate500, 0xFF64748B, 0xFFCBD5E1},
    {"slate600", &AppColors::slate600, 0xFF475569, 0xFFE2E8F0},
    {"slate700", &AppColors::slate700, 0xFF334155, 0xFFF1F5F9},
    {"slate800", &AppColors::slate800, 0xFF1E293B, 0xFFF8FAFC},
    {"slate900", &AppColors::slate900, 0xFF0F172A, 0xFFFFFFFF},
    {"accentIndigo", &AppColors::accentIndigo, 0xFF173CFF, 0xFF9DAAFF},
    {"accentBlue", &AppColors::accentBlue, 0xFF2563EB, 0xFF93C5FD},
    {"accentPeriwinkle", &AppColors::accentPeriwinkle, 0xFF6366F1, 0xFFA5B4FC},
    {"accentViolet", &AppColors::accentViolet, 0xFF8B5CF6, 0xFFC4B5FD},
    {"accentEmerald", &AppColors::accentEmerald, 0xFF059669, 0xFF34D399},
    {"accentAmber", &AppColors::accentAmber, 0xFFB45309, 0xFFFBBF24},
    {"accentRose", &AppColors::accentRose, 0xFFEF4444, 0xFFFCA5A5},
    {"accentWash", &AppColors::accentWash, 0xFFEEF1FF, 0xFF161D38},
    {"pastelBlue", &AppColors::pastelBlue, 0xFFDBEAFE, 0xFF1E3A5F},
    {"pastelGreen", &AppColors::pastelGreen, 0xFFDCFCE7, 0xFF1A4033},
    {"pastelYellow", &AppColors::pastelYellow, 0xFFFEF9C3, 0xFF3D3A1A},
    {"pastelOrange", &AppColors::pastelOrange, 0xFFFFEDD5, 0xFF4A2C1A},
    {"pastelRed", &AppColors::pastelRed, 0xFFFEE2E2, 0xFF4A1A1A},
    {"pastelPink", &AppColors::pastelPink, 0xFFFCE7F3, 0xFF4A1A3D},
    {"pastelPurple", &AppColors::pastelPurple, 0xFFF3E8FF, 0xFF3B2667},
    {"success", &AppColors::success, 0xFF16A34A, 0xFF22C55E},
    {"successText", &AppColors::successText, 0xFF166534, 0xFF22C55E},
    {"warning", &AppColors::warning, 0xFFD97706, 0xFFF59E0B},
    {"warningText", &AppColors::warningText, 0xFF92520B, 0xFFF59E0B},
    {"error", &AppColors::error, 0xFFDC2626, 0xFFEF4444},
    {"errorText", &AppColors::errorText, 0xFFB91C1C, 0xFFFCA5A5},
    {"info", &AppColors::info, 0xFF2563EB, 0xFF3B82F6},
    {"mediaGlyphStart", &AppColors::mediaGlyphStart, 0xFF4FB6FF, 0xFF7DD3FC},
    {"mediaGlyphEnd", &AppColors::mediaGlyphEnd, 0xFF1673E8, 0xFF60A5FA},
    {"shadow", &AppColors::shadow, 0x14000000, 0x4D000000},
    {"shadowLight", &AppColors::shadowLight, 0x0A000000, 0x33000000},
};

TEST(AppColorsTest, EveryPaletteValueInBothModes) {
  const AppColors light = AppColors::of(AppTheme::lightTheme());
  const AppColors dark = AppColors::of(AppTheme::darkTheme());
  EXPECT_FALSE(light.isDark());
  EXPECT_TRUE(dark.isDark());
  for (const PaletteRow& row : kPalette) {
    EXPECT_EQ((light.*row.getter)(), row.light) << row.name << " light";
    EXPECT_EQ((dark.*row.getter)(), row.dark) << row.name << " dark";
  }
}

TEST(AppColorsTest, CardShadowLightFollowsShadowLight) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    const AppColors colors(brightness);
    const ShadowList shadows = colors.cardShadowLight();
    ASSERT_EQ(shadows.size(), 1U);
    EXPECT_EQ(shadows[0], (BoxShadow{colors.shadowLight(), 0, 2, 10, 0}));
  }
}

TEST(AppColorsTest, StaticMembers) {
  EXPECT_EQ(AppColors::accentInkOf(AppTheme::lightTheme()), 0xFF173CFFU);
  EXPECT_EQ(AppColors::accentInkOf(AppTheme::darkTheme()), 0xFF9DAAFFU);
  EXPECT_EQ(AppColors::logoIndigoHex(), "39489C");
}

}  // namespace
}  // namespace quorvel
