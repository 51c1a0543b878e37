#include "shared/styles/app_theme.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct SchemeRow {
  const char* name;
  Argb (*read)(const ColorScheme&);
  Argb light;
  Argb dark;
};

#define ROLE(field) [](const ColorScheme& s) -> Argb { return s.field; }
#define OPT_ROLE(field) [](const ColorScheme& s) -> Argb { return s.field.value_or(0x12345678); }

const SchemeRow kScheme[] = {
    {"primary", ROLE(primary), 0xFF173CFF, 0xFF173CFF},
    {"onPrimary", ROLE(onPrimary), 0xFFFFFFFF, 0xFFFFFFFF},
    {"primaryContainer", ROLE(primaryContainer), 0xFFDDE3FF, 0xFF1B2A6B},
    {"onPrimaryContainer", ROLE(onPrimaryContainer), 0xFF0F2BB8, 0xFFE2E8FF},
    {"secondary", ROLE(secondary), 0xFF173CFF, 0xFF173CFF},
    {"onSecondary", ROLE(onSecondary), 0xFFFFFFFF, 0xFFFFFFFF},
    {"secondaryContainer", ROLE(secondaryContainer), 0xFFEEF1FF, 0xFF161D38},
    {"onSecondaryContainer", ROLE(onSecondaryContainer), 0xFF0F2BB8, 0xFFDDF1FC},
    {"tertiary", ROLE(tertiary), 0xFF8CA6C6, 0xFF8CA6C6},
    {"onTertiary", ROLE(onTertiary), 0xFFFFFFFF, 0xFFFFFFFF},
    {"tertiaryContainer", ROLE(tertiaryContainer), 0xFFFFFFFF, 0xFF1C2A42},
    {"onTertiaryContainer", ROLE(onTertiaryContainer), 0xFF1E293B, 0xFFE2E8F0},
    {"error", ROLE(error), 0xFFDC2626, 0xFFEF4444},
    {"onError", ROLE(onError), 0xFFFFFFFF, 0xFF000000},
    {"errorContainer", OPT_ROLE(errorContainer), 0xFFFEE2E2, 0xFF4A1A1A},
    {"onErrorContainer", OPT_ROLE(onErrorContainer), 0xFFB91C1C, 0xFFFCA5A5},
    {"surface", ROLE(surface), 0xFFFFFFFF, 0xFF131C2F},
    {"onSurface", ROLE(onSurface), 0xFF1E293B, 0xFFF1F5F9},
    {"surfaceContainerLowest", OPT_ROLE(surfaceContainerLowest), 0xFFFFFFFF, 0xFF0D1526},
    {"surfaceContainerLow", OPT_ROLE(surfaceContainerLow), 0xFFFAFBFC, 0xFF161F33},
    {"surfaceContainer", OPT_ROLE(surfaceContainer), 0xFFF6F7F9, 0xFF1C2740},
    {"surfaceContainerHigh", OPT_ROLE(surfaceContainerHigh), 0xFFF1F3F6, 0xFF222F4A},
    {"surfaceContainerHighest", OPT_ROLE(surfaceContainerHighest), 0xFFEDEFF3, 0xFF283654},
    {"onSurfaceVariant", OPT_ROLE(onSurfaceVariant), 0xFF64748B, 0xFF9BA8C3},
    {"outline", ROLE(outline), 0xFF9AA3B2, 0xFF4A5466},
    {"outlineVariant", ROLE(outlineVariant), 0xFFDCE1E8, 0xFF334155},
    {"surfaceTint", OPT_ROLE(surfaceTint), 0x00000000, 0x00000000},
};

#undef ROLE
#undef OPT_ROLE

TEST(AppThemeTest, ColorSchemes) {
  const ColorScheme light = AppTheme::lightTheme().colorScheme;
  const ColorScheme dark = AppTheme::darkTheme().colorScheme;
  EXPECT_EQ(light.brightness, Brightness::light);
  EXPECT_EQ(dark.brightness, Brightness::dark);
  for (const SchemeRow& row : kScheme) {
    EXPECT_EQ(row.read(light), row.light) << row.name << " light";
    EXPECT_EQ(row.read(dark), row.dark) << row.name << " dark";
  }
}

TEST(AppThemeTest, ThemeWideAndSurfaceComponents) {
  const ThemeData light = AppTheme::lightTheme();
  const ThemeData dark = AppTheme::darkTheme();
  EXPECT_EQ(light.fontFamily, "Plus Jakarta Sans");
  EXPECT_EQ(light.scaffoldBackground, 0xFFFFFFFFU);
  EXPECT_EQ(dark.scaffoldBackground, 0xFF0F172AU);
  EXPECT_FALSE(light.focusColor.has_value());
  EXPECT_EQ(dark.focusColor, 0x3D9DAAFFU);

  EXPECT_EQ(light.card, (SurfaceTheme{0xFFFFFFFF, 0, 16, false}));
  EXPECT_EQ(dark.card, (SurfaceTheme{0xFF1C2740, 0, 16, false}));
  EXPECT_EQ(dark.dialog, (SurfaceTheme{0xFF1C2740, 4, 16, false}));
  EXPECT_EQ(light.bottomSheet, (SurfaceTheme{0xFFFFFFFF, 0, 16, true}));
  EXPECT_EQ(dark.popupMenu, (SurfaceTheme{0xFF1C2740, 4, 12, false}));
  EXPECT_EQ(dark.drawer, (SurfaceTheme{0xFF131C2F, 1, 0, false}));
  EXPECT_EQ(light.navigationIndicator, 0xFFEEF1FFU);
  EXPECT_EQ(dark.navigationIndicator, 0xFF283654U);
  EXPECT_EQ(light.dividerColor, 0xFFDCE1E8U);
  EXPECT_EQ(dark.dividerColor, 0xFF334155U);
  EXPECT_EQ(light.snackBarRadius, 8);
  EXPECT_EQ(light.fabRadius, 16);
}

TEST(AppThemeTest, ButtonLabels) {
  const TextStyle& base = AppTheme::buttonLabelBase();
  EXPECT_EQ(base.family, "Plus Jakarta Sans");
  EXPECT_EQ(base.size, 14);
  EXPECT_EQ(base.weight, 600);
  EXPECT_EQ(base.letterSpacing, 0.1);
  EXPECT_EQ(base.height, 1.43);
  EXPECT_EQ(&base, &AppTheme::buttonLabelBase());

  const TextStyle replaced = AppTheme::buttonLabel(700, 0xFF112233, 18);
  EXPECT_EQ(replaced.weight, 700);
  EXPECT_EQ(replaced.color, 0xFF112233U);
  EXPECT_EQ(replaced.size, 18);
  EXPECT_EQ(AppTheme::buttonLabel(500).size, 14);

  const ThemeData light = AppTheme::lightTheme();
  const ThemeData dark = AppTheme::darkTheme();
  EXPECT_EQ(light.filledButton.label.size, 16);
  EXPECT_EQ(light.filledButton.paddingHorizontal, 24);
  EXPECT_EQ(light.filledButton.paddingVertical, 14);
  EXPECT_EQ(light.filledButton.radius, 12);
  EXPECT_EQ(light.textButton.label, base);
  EXPECT_FALSE(light.outlinedButton.foreground.has_value());
  EXPECT_EQ(dark.outlinedButton.foreground, 0xFF9DAAFFU);
  EXPECT_EQ(dark.textButton.foreground, 0xFF9DAAFFU);
}

TEST(AppThemeTest, InputBordersAndLabels) {
  struct Row {
    const char* name;
    WidgetStates states;
    BorderSide light;
    BorderSide dark;
  };
  const Row rows[] = {
      {"disabled", {.disabled = true}, {0xFF9AA3B2, 1.0}, {std::nullopt, 0}},
      {"enabled", {}, {0xFF9AA3B2, 1.0}, {0xFF334155, 1.0}},
      {"focused", {.focused = true}, {0xFF173CFF, 1.5}, {0xFF9DAAFF, 2.0}},
      {"error", {.error = true}, {0xFFDC2626, 1.0}, {0xFFEF4444, 1.0}},
      {"focused error", {.error = true, .focused = true}, {0xFFDC2626, 1.5}, {0xFFEF4444, 2.0}},
  };
  const InputTheme light = AppTheme::lightTheme().input;
  const InputTheme dark = AppTheme::darkTheme().input;
  for (const Row& row : rows) {
    EXPECT_EQ(light.borderFor(row.states), row.light) << row.name;
    EXPECT_EQ(dark.borderFor(row.states), row.dark) << row.name;
  }
  EXPECT_EQ(light.fill, 0xFFFFFFFFU);
  EXPECT_EQ(dark.fill, 0xFF161F33U);
  EXPECT_EQ(light.contentPadding, 16);
  EXPECT_EQ(light.radius, 12);

  EXPECT_FALSE(light.floatingLabelColor({.focused = true}).has_value());
  EXPECT_EQ(dark.floatingLabelColor({.error = true, .focused = true}), 0xFFFCA5A5U);
  EXPECT_EQ(dark.floatingLabelColor({.focused = true}), 0xFF9DAAFFU);
  EXPECT_EQ(dark.floatingLabelColor({}), 0xFF9BA8C3U);
}

TEST(AppThemeTest, ChipRules) {
  struct Row {
    const char* name;
    WidgetStates states;
    Argb lightLabel, lightBorder, darkLabel, darkBorder;
  };
  const Row rows[] = {
      {"idle", {}, 0xFF1E293B, 0xFFDCE1E8, 0xFFF1F5F9, 0xFF334155},
      {"selected", {.selected = true}, 0xFF0F2BB8, 0xFF0F2BB8, 0xFF9DAAFF, 0xFF9DAAFF},
      {"disabled wins over selected", {.selected = true, .disabled = true}, 0x611E293B,
       0x80DCE1E8, 0x61F1F5F9, 0x80334155},
  };
  const ChipTheme light = AppTheme::lightTheme().chip;
  const ChipTheme dark = AppTheme::darkTheme().chip;
  for (const Row& row : rows) {
    EXPECT_EQ(light.labelStyle(row.states).color, row.lightLabel) << row.name;
    EXPECT_EQ(light.borderFor(row.states), row.lightBorder) << row.name;
    EXPECT_EQ(dark.labelStyle(row.states).color, row.darkLabel) << row.name;
    EXPECT_EQ(dark.borderFor(row.states), row.darkBorder) << row.name;
  }
  EXPECT_EQ(light.labelStyle({}).weight, 500);
  EXPECT_EQ(light.radius, 6);
  EXPECT_EQ(light.selectedFill, 0xFFEEF1FFU);
  EXPECT_EQ(dark.selectedFill, 0xFF161D38U);
}

TEST(AppThemeTest, SegmentedButtonRules) {
  const SegmentedButtonTheme light = AppTheme::lightTheme().segmentedButton;
  const SegmentedButtonTheme dark = AppTheme::darkTheme().segmentedButton;
  EXPECT_EQ(light.backgroundFor({.selected = true}), 0xFFEEF1FFU);
  EXPECT_EQ(dark.backgroundFor({.selected = true}), 0xFF161D38U);
  EXPECT_EQ(light.backgroundFor({}), kTransparent);
  EXPECT_EQ(light.foregroundFor({.selected = true}), 0xFF173CFFU);
  EXPECT_EQ(dark.foregroundFor({.selected = true}), 0xFF9DAAFFU);
  EXPECT_EQ(light.foregroundFor({}), 0xFF1E293BU);
  EXPECT_EQ(dark.foregroundFor({}), 0xFFF1F5F9U);
  EXPECT_FALSE(light.foregroundFor({.selected = true, .disabled = true}).has_value());
  EXPECT_EQ(light.borderFor({}), 0xFF9AA3B2U);
  EXPECT_EQ(dark.borderFor({}), 0xFF4A5466U);
  EXPECT_EQ(light.borderFor({.disabled = true}), 0x809AA3B2U);
  EXPECT_EQ(light.radius, 10);
}

TEST(AppThemeTest, SliderSettings) {
  const SliderTheme light = AppTheme::lightTheme().slider;
  const SliderTheme dark = AppTheme::darkTheme().slider;
  EXPECT_EQ(light.inactiveTrack, 0xFFD5DAE3U);
  EXPECT_EQ(light.inactiveTickMark, 0xFFB8C0CEU);
  EXPECT_FALSE(light.activeTrack.has_value());
  EXPECT_EQ(dark.activeTrack, 0xFF7B90FFU);
  EXPECT_EQ(dark.thumb, 0xFF7B90FFU);
  EXPECT_EQ(dark.valueIndicator, 0xFF7B90FFU);
  EXPECT_EQ(dark.activeTickMark, 0xFF0F172AU);
  EXPECT_EQ(dark.overlay, 0x1F7B90FFU);
  ASSERT_TRUE(dark.valueIndicatorText.has_value());
  EXPECT_EQ(dark.valueIndicatorText->color, 0xFF0F172AU);
}

TEST(AppThemeTest, DarkOnlyControls) {
  const ThemeData light = AppTheme::lightTheme();
  const ThemeData dark = AppTheme::darkTheme();
  EXPECT_FALSE(light.textSelection || light.checkBox || light.radio || light.switchControl ||
               light.tabBar);
  ASSERT_TRUE(dark.textSelection && dark.checkBox && dark.radio && dark.switchControl &&
              dark.tabBar);
  EXPECT_EQ(dark.textSelection->cursor, 0xFF9DAAFFU);
  EXPECT_EQ(dark.textSelection->selection, 0x599DAAFFU);
  EXPECT_EQ(dark.tabBar->indicator, 0xFF7B90FFU);
  EXPECT_EQ(dark.tabBar->label, 0xFF9DAAFFU);

  struct Row {
    const char* name;
    WidgetStates states;
    std::optional<Argb> fill;
  };
  const Row marks[] = {
      {"selected", {.selected = true}, 0xFF7B90FF},
      {"unselected", {}, std::nullopt},
      {"selected disabled", {.selected = true, .disabled = true}, std::nullopt},
      {"selected error", {.selected = true, .error = true}, std::nullopt},
  };
  for (const Row& row : marks) {
    EXPECT_EQ(ToggleTheme::markOf(dark.checkBox->fillMark, row.states), row.fill) << row.name;
  }
  EXPECT_EQ(ToggleTheme::markOf(dark.switchControl->trackMark, {.selected = true}), 0xFF7B90FFU);
  EXPECT_EQ(ToggleTheme::markOf(dark.switchControl->checkMark, {.selected = true}), 0xFF0F172AU);

  const Row overlays[] = {
      {"pressed first", {.focused = true, .hovered = true, .pressed = true}, 0x339DAAFF},
      {"then focused", {.focused = true, .hovered = true}, 0x3D9DAAFF},
      {"then hovered", {.hovered = true}, 0x1A9DAAFF},
      {"idle", {}, std::nullopt},
  };
  for (const Row& row : overlays) {
    EXPECT_EQ(dark.radio->overlayFor(row.states), row.fill) << row.name;
    EXPECT_EQ(dark.tabOverlay.overlayFor(row.states), row.fill) << row.name;
  }
  EXPECT_FALSE(light.tabOverlay.overlayFor({.pressed = true}).has_value());
}

TEST(AppThemeTest, LocaleDoesNotChangeTheTheme) {
  const ThemeData plain = AppTheme::lightTheme();
  for (const char* locale : {"", "ar", "ja", "zh", "de"}) {
    const ThemeData themed = AppTheme::lightThemeFor(locale);
    EXPECT_EQ(themed.colorScheme, plain.colorScheme) << locale;
    EXPECT_EQ(themed.fontFamily, plain.fontFamily) << locale;
    EXPECT_EQ(AppTheme::darkThemeFor(locale).colorScheme, AppTheme::darkTheme().colorScheme)
        << locale;
  }
}

TEST(AppThemeTest, ThemeModeResolution) {
  EXPECT_EQ(resolveBrightness(ThemeMode::light, Brightness::dark), Brightness::light);
  EXPECT_EQ(resolveBrightness(ThemeMode::dark, Brightness::light), Brightness::dark);
  EXPECT_EQ(resolveBrightness(ThemeMode::system, Brightness::dark), Brightness::dark);
  EXPECT_EQ(resolveBrightness(ThemeMode::system, Brightness::light), Brightness::light);
  EXPECT_TRUE(AppTheme::themeFor(Brightness::dark).isDark());
  EXPECT_FALSE(AppTheme::themeFor(Brightness::light).isDark());
}

}  // namespace
}  // namespace quorvel
