#include "shared/styles/design_tokens.h"

#include <gtest/gtest.h>

#include "shared/styles/app_theme.h"

namespace quorvel {
namespace {

struct ColorRow {
  const char* name;
  Argb (DesignTokens::*getter)() const;
  Argb light;
  Argb dark;
};

const ColorRow kColors[] = {
    // Palette colours read through.
    {"background", &DesignTokens::background, 0xFFFFFFFF, 0xFF0F172A},
    {"surfaceAlt", &DesignTokens::surfaceAlt, 0xFFEDEFF3, 0xFF0F172A},
    {"paperSunk", &DesignTokens::paperSunk, 0xFFEDEFF3, 0xFF06090E},
    {"info", &DesignTokens::info, 0xFF2563EB, 0xFF3B82F6},
    {"success", &DesignTokens::success, 0xFF16A34A, 0xFF22C55E},
    {"successText", &DesignTokens::successText, 0xFF166534, 0xFF22C55E},
    {"warning", &DesignTokens::warning, 0xFFD97706, 0xFFF59E0B},
    {"warningText", &DesignTokens::warningText, 0xFF92520B, 0xFFF59E0B},
    {"error", &DesignTokens::error, 0xFFDC2626, 0xFFEF4444},
    {"errorText", &DesignTokens::errorText, 0xFFB91C1C, 0xFFFCA5A5},
    {"accentAmber", &DesignTokens::accentAmber, 0xFFB45309, 0xFFFBBF24},
    {"accentEmerald", &DesignTokens::accentEmerald, 0xFF059669, 0xFF34D399},
    {"accentRose", &DesignTokens::accentRose, 0xFFEF4444, 0xFFFCA5A5},
    {"accentViolet", &DesignTokens::accentViolet, 0xFF8B5CF6, 0xFFC4B5FD},
    {"accentBlue", &DesignTokens::accentBlue, 0xFF2563EB, 0xFF93C5FD},
    {"pastelBlue", &DesignTokens::pastelBlue, 0xFFDBEAFE, 0xFF1E3A5F},
    {"pastelGreen", &DesignTokens::pastelGreen, 0xFFDCFCE7, 0xFF1A4033},
    {"pastelYellow", &DesignTokens::pastelYellow, 0xFFFEF9C3, 0xFF3D3A1A},
    {"pastelOrange", &DesignTokens::pastelOrange, 0xFFFFEDD5, 0xFF4A2C1A},
    {"pastelRed", &DesignTokens::pastelRed, 0xFFFEE2E2, 0xFF4A1A1A},
    {"pastelPink", &DesignTokens::pastelPink, 0xFFFCE7F3, 0xFF4A1A3D},
    {"pastelPurple", &DesignTokens::pastelPurple, 0xFFF3E8FF, 0xFF3B2667},
    {"slate50", &DesignTokens::slate50, 0xFFF8FAFC, 0xFF0F172A},
    {"slate100", &DesignTokens::slate100, 0xFFF1F5F9, 0xFF1E293B},
    {"slate200", &DesignTokens::slate200, 0xFFE2E8F0, 0xFF334155},
    {"slate300", &DesignTokens::slate300, 0xFFCBD5E1, 0xFF475569},
    {"slate400", &DesignTokens::slate400, 0xFF94A3B8, 0xFF94A3B8},
    {"slate500", &DesignTokens::slate500, 0xFF64748B, 0xFFCBD5E1},
    {"slate600", &DesignTokens::slate600, 0xFF475569, 0xFFE2E8F0},
    {"slate700", &DesignTokens::slate700, 0xFF334155, 0xFFF1F5F9},
    {"slate800", &DesignTokens::slate800, 0xFF1E293B, 0xFFF8FAFC},
    {"slate900", &DesignTokens::slate900, 0xFF0F172A, 0xFFFFFFFF},
    {"mediaGlyphStart", &DesignTokens::mediaGlyphStart, 0xFF4FB6FF, 0xFF7DD3FC},
    {"mediaGlyphEnd", &DesignTokens::mediaGlyphEnd, 0xFF1673E8, 0xFF60A5FA},
    {"shadow", &DesignTokens::shadow, 0x14000000, 0x4D000000},
    // Aliases.
    {"border", &DesignTokens::border, 0xFFE2E8F0, 0xFF334155},
    {"divider", &DesignTokens::divider, 0xFFE2E8F0, 0xFF334155},
    {"shadowSm", &DesignTokens::shadowSm, 0x0A000000, 0x33000000},
    // Own values.
    {"surface", &DesignTokens::surface, 0xFFFFFFFF, 0xFF1E293B},
    {"mediaStage", &DesignTokens::mediaStage, 0xFFFFFFFF, 0xFF06090E},
    {"checkerLight", &DesignTokens::checkerLight, 0xFFFFFFFF, 0xFF3A3B3F},
    {"checkerDark", &DesignTokens::checkerDark, 0xFFE3E5E8, 0xFF2E2F33},
    {"borderSubtle", &DesignTokens::borderSubtle, 0x80E2E8F0, 0x80334155},
    {"successTint", &DesignTokens::successTint, 0x1F16A34A, 0x1F22C55E},
    {"warningTint", &DesignTokens::warningTint, 0x24D97706, 0x24F59E0B},
    {"errorTint", &DesignTokens::errorTint, 0x1FDC2626, 0x1FEF4444},
    {"infoContainer", &DesignTokens::infoContainer, 0x1A2563EB, 0x1A3B82F6},
    {"onInfoContainer", &DesignTokens::onInfoContainer, 0xFF2563EB, 0xFF3B82F6},
    {"successFill", &DesignTokens::successFill, 0xFF15803D, 0xFF15803D},
    {"warningFill", &DesignTokens::warningFill, 0xFFB45309, 0xFFB45309},
    {"errorFill", &DesignTokens::errorFill, 0xFFB91C1C, 0xFFB91C1C},
    {"secondary", &DesignTokens::secondary, 0xFF173CFF, 0xFF173CFF},
    {"textOnPrimary", &DesignTokens::textOnPrimary, 0xFFFFFFFF, 0xFFFFFFFF},
    {"rampRose", &DesignTokens::rampRose, 0xFFF43F5E, 0xFFF43F5E},
    {"rampAmber", &DesignTokens::rampAmber, 0xFFF59E0B, 0xFFF59E0B},
    {"rampEmerald", &DesignTokens::rampEmerald, 0xFF10B981, 0xFF10B981},
    // From the app themes' colour schemes.
    {"primary", &DesignTokens::primary, 0xFF173CFF, 0xFF173CFF},
    {"onPrimary", &DesignTokens::onPrimary, 0xFFFFFFFF, 0xFFFFFFFF},
    {"onSurface", &DesignTokens::onSurface, 0xFF1E293B, 0xFFF1F5F9},
    {"onError", &DesignTokens::onError, 0xFFFFFFFF, 0xFF000000},
    {"onSurfaceVariant", &DesignTokens::onSurfaceVariant, 0xFF64748B, 0xFF9BA8C3},
    {"outline", &DesignTokens::outline, 0xFF9AA3B2, 0xFF4A5466},
    {"outlineVariant", &DesignTokens::outlineVariant, 0xFFDCE1E8, 0xFF334155},
    {"errorContainer", &DesignTokens::errorContainer, 0xFFFEE2E2, 0xFF4A1A1A},
    {"onErrorContainer", &DesignTokens::onErrorContainer, 0xFFB91C1C, 0xFFFCA5A5},
    {"surfaceVariant", &DesignTokens::surfaceVariant, 0xFFEDEFF3, 0xFF283654},
    {"surfaceContainerLow", &DesignTokens::surfaceContainerLow, 0xFFFAFBFC, 0xFF161F33},
    {"surfaceContainerAt", &DesignTokens::surfaceContainerAt, 0xFFFFFFFF, 0xFF1E293B},
};

TEST(DesignTokensTest, EveryColourTokenInBothModes) {
  const DesignTokens light = DesignTokens::of(AppTheme::lightTheme());
  const DesignTokens dark = DesignTokens::of(AppTheme::darkTheme());
  for (const ColorRow& row : kColors) {
    EXPECT_EQ((light.*row.getter)(), row.light) << row.name << " light";
    EXPECT_EQ((dark.*row.getter)(), row.dark) << row.name << " dark";
  }
}

struct StyleRow {
  const char* name;
  TextStyle (DesignTokens::*getter)() const;
  const char* family;
  double size;
  int weight;
  double height;
  std::optional<double> spacing;
  Argb light;
  Argb dark;
};

constexpr const char* kJakarta = "Plus Jakarta Sans";
constexpr Argb kPrimaryText = 0xFF0F172A;
constexpr Argb kPrimaryTextDark = 0xFFF8FAFC;
constexpr Argb kSecondaryText = 0xFF475569;
constexpr Argb kSecondaryTextDark = 0xFFCBD5E1;
constexpr Argb kMutedText = 0xFF576174;
constexpr Argb kMutedTextDark = 0xFF94A3B8;

const StyleRow kStyles[] = {
    {"displayL", &DesignTokens::displayL, kJakarta, 32, 700, 1.2, -0.5, kPrimaryText, kPrimaryTextDark},
    {"displayM", &DesignTokens::displayM, kJakarta, 28, 700, 1.2, -0.5, kPrimaryText, kPrimaryTextDark},
    {"headingL", &DesignTokens::headingL, kJakarta, 24, 600, 1.3, -0.3, kPrimaryText, kPrimaryTextDark},
    {"headingM", &DesignTokens::headingM, kJakarta, 20, 600, 1.3, -0.2, kPrimaryText, kPrimaryTextDark},
    {"headingS", &DesignTokens::headingS, kJakarta, 18, 600, 1.4, std::nullopt, kPrimaryText, kPrimaryTextDark},
    {"titleL", &DesignTokens::titleL, kJakarta, 16, 600, 1.4, std::nullopt, kPrimaryText, kPrimaryTextDark},
    {"titleM", &DesignTokens::titleM, kJakarta, 15, 600, 1.4, std::nullopt, kPrimaryText, kPrimaryTextDark},
    {"titleSmall", &DesignTokens::titleSmall, kJakarta, 14, 600, 1.4, std::nullopt, kPrimaryText, kPrimaryTextDark},
    {"bodyL", &DesignTokens::bodyL, kJakarta, 16, 400, 1.5, std::nullopt, kSecondaryText, kSecondaryTextDark},
    {"bodyM", &DesignTokens::bodyM, kJakarta, 14, 400, 1.5, std::nullopt, kSecondaryText, kSecondaryTextDark},
    {"bodyS", &DesignTokens::bodyS, kJakarta, 13, 400, 1.5, std::nullopt, kMutedText, kMutedTextDark},
    {"labelL", &DesignTokens::labelL, kJakarta, 14, 600, 1.4, 0.1, kPrimaryText, kPrimaryTextDark},
    {"labelM", &DesignTokens::labelM, kJakarta, 13, 500, 1.4, std::nullopt, kSecondaryText, kSecondaryTextDark},
    {"labelS", &DesignTokens::labelS, kJakarta, 12, 500, 1.4, std::nullopt, kMutedText, kMutedTextDark},
    {"labelXS", &DesignTokens::labelXS, kJakarta, 10, 500, 1.4, std::nullopt, kMutedText, kMutedTextDark},
    {"caption", &DesignTokens::caption, kJakarta, 11, 400, 1.4, std::nullopt, kMutedText, kMutedTextDark},
    {"codeS", &DesignTokens::codeS, "JetBrains Mono", 13, 400, 1.5, std::nullopt, kSecondaryText, kSecondaryTextDark},
};

TEST(DesignTokensTest, EveryTextStyleInBothModes) {
  const DesignTokens light = DesignTokens::of(AppTheme::lightTheme());
  const DesignTokens dark = DesignTokens::of(AppTheme::darkTheme());
  for (const StyleRow& row : kStyles) {
    TextStyle expected;
    expected.family = row.family;
    expected.size = row.size;
    expected.weight = row.weight;
    expected.height = row.height;
    expected.letterSpacing = row.spacing;
    expected.color = row.light;
    EXPECT_EQ((light.*row.getter)(), expected) << row.name << " light";
    expected.color = row.dark;
    EXPECT_EQ((dark.*row.getter)(), expected) << row.name << " dark";
  }
}

TEST(DesignTokensTest, SmallVariantsDifferOnlyInSize) {
  const DesignTokens tokens = DesignTokens::of(AppTheme::lightTheme());
  EXPECT_EQ(tokens.titleSmall(), tokens.titleM().withSize(14));
  EXPECT_EQ(tokens.labelXS(), tokens.labelS().withSize(10));
}

TEST(DesignTokensTest, BaseTextStyleSetsOnlyTheFamily) {
  TextStyle expected;
  expected.family = "Plus Jakarta Sans";
  EXPECT_EQ(DesignTokens::baseTextStyle(), expected);
}

TEST(DesignTokensTest, ShadowsVanishInDarkExceptTheLargeOne) {
  const DesignTokens light = DesignTokens::of(AppTheme::lightTheme());
  const DesignTokens dark = DesignTokens::of(AppTheme::darkTheme());
  EXPECT_EQ(light.shadowS(), (ShadowList{{0x0A000000, 0, 2, 8, 0}}));
  EXPECT_EQ(light.shadowM(), (ShadowList{{0x0F000000, 0, 4, 16, 0}}));
  EXPECT_EQ(light.shadowL(), (ShadowList{{0x14000000, 0, 8, 24, 0}}));
  EXPECT_TRUE(dark.shadowS().empty());
  EXPECT_TRUE(dark.shadowM().empty());
  EXPECT_EQ(dark.shadowL(), (ShadowList{{0x4D000000, 0, 8, 24, 0}}));
}

TEST(DesignTokensTest, HeaderGradientIsAPlainPrimaryFill) {
  ThemeData theme = AppTheme::lightTheme();
  theme.colorScheme.primary = 0xFF112233;
  const DesignTokens tokens = DesignTokens::of(theme);
  const LinearGradient gradient = tokens.headerGradient();
  EXPECT_EQ(gradient.begin, kTopLeft);
  EXPECT_EQ(gradient.end, kBottomRight);
  EXPECT_EQ(gradient.colors, (std::vector<Argb>{0xFF112233, 0xFF112233}));
  EXPECT_EQ(tokens.headerDecoration().gradient, gradient);
}

// A scheme that leaves the optional roles unset falls back as documented.
TEST(DesignTokensTest, SchemeFallbacks) {
  ThemeData theme = AppTheme::darkTheme();
  ColorScheme& scheme = theme.colorScheme;
  scheme.surfaceContainerLow.reset();
  scheme.surfaceContainerHighest.reset();
  scheme.onSurfaceVariant.reset();
  scheme.errorContainer.reset();
  scheme.onErrorContainer.reset();
  const DesignTokens tokens = DesignTokens::of(theme);
  EXPECT_EQ(tokens.surfaceContainerLow(), scheme.surface);
  EXPECT_EQ(tokens.surfaceVariant(), scheme.surface);
  EXPECT_EQ(tokens.onSurfaceVariant(), scheme.onSurface);
  EXPECT_EQ(tokens.errorContainer(), scheme.error);
  EXPECT_EQ(tokens.onErrorContainer(), scheme.onError);
}

TEST(DesignTokensTest, SurfaceTintAppliedAtElevationOne) {
  ThemeData theme = AppTheme::lightTheme();
  theme.colorScheme.surfaceTint = kBlack;
  // 5% black over white: 255 * 242 / 255 per channel.
  EXPECT_EQ(DesignTokens::of(theme).surfaceContainerAt(), 0xFFF2F2F2U);
  // Without a tint the primary colour tints.
  theme.colorScheme.surfaceTint.reset();
  theme.colorScheme.primary = kBlack;
  EXPECT_EQ(DesignTokens::of(theme).surfaceContainerAt(), 0xFFF2F2F2U);
}

// A token set keeps the mode it was made for; a set for another theme answers differently.
TEST(DesignTokensTest, TokenSetsAreFixedAtCreation) {
  ThemeData theme = AppTheme::lightTheme();
  const DesignTokens before = DesignTokens::of(theme);
  theme = AppTheme::darkTheme();
  const DesignTokens after = DesignTokens::of(theme);
  EXPECT_FALSE(before.isDark());
  EXPECT_EQ(before.slate900(), 0xFF0F172AU);
  EXPECT_TRUE(after.isDark());
  EXPECT_EQ(after.slate900(), 0xFFFFFFFFU);
  EXPECT_EQ(before.colors().isDark(), before.isDark());
}

}  // namespace
}  // namespace quorvel
