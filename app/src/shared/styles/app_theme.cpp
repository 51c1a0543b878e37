#include "shared/styles/app_theme.h"

#include <string>

#include "shared/styles/font_assets.h"
#include "shared/styles/theme_constants.h"

namespace quorvel {
namespace {

constexpr double kButtonLabelSize = 14;
constexpr double kButtonLabelHeight = 1.43;
constexpr double kButtonLabelSpacing = 0.1;
constexpr int kButtonLabelWeight = 600;
constexpr Argb kButtonLabelColor = 0xDD000000;  // the black type scale's label colour

constexpr double kLargeRadius = 16;
constexpr double kMediumRadius = 12;
constexpr double kInputPadding = 16;
constexpr double kOverlayElevation = 4;
constexpr double kFilledButtonLabelSize = 16;
constexpr double kButtonPaddingHorizontal = 24;
constexpr double kButtonPaddingVertical = 14;
constexpr double kChipRadius = 6;
constexpr double kSegmentRadius = 10;
constexpr double kSnackBarRadius = 8;
constexpr double kFabElevation = 2;
constexpr double kFocusOpacity = 0.24;
constexpr double kSelectionOpacity = 0.35;
constexpr double kSliderOverlayOpacity = 0.12;

ThemeData commonTheme(ColorScheme scheme) {
  ThemeData theme;
  theme.colorScheme = scheme;
  theme.fontFamily = std::string(kUiFontFamily);
  theme.appBarBackground = kTransparent;
  theme.input.contentPadding = kInputPadding;
  theme.input.radius = kMediumRadius;
  ButtonTheme filled;
  filled.paddingHorizontal = kButtonPaddingHorizontal;
  filled.paddingVertical = kButtonPaddingVertical;
  filled.radius = kMediumRadius;
  filled.label = AppTheme::buttonLabelBase().withSize(kFilledButtonLabelSize);
  theme.filledButton = filled;
  theme.outlinedButton = filled;
  theme.textButton.label = AppTheme::buttonLabelBase();
  theme.fabElevation = kFabElevation;
  theme.fabRadius = kLargeRadius;
  theme.snackBarRadius = kSnackBarRadius;
  theme.dividerThickness = 1;
  theme.chip.labelBase = AppTheme::buttonLabelBase();
  theme.chip.radius = kChipRadius;
  theme.segmentedButton.radius = kSegmentRadius;
  return theme;
}

}  // namespace

const TextStyle& AppTheme::buttonLabelBase() {
  static const TextStyle base{std::string(kUiFontFamily), kButtonLabelSize, kButtonLabelWeight,
                              kButtonLabelHeight, kButtonLabelSpacing, kButtonLabelColor};
  return base;
}

TextStyle AppTheme::buttonLabel(int weight, std::optional<Argb> color,
                                std::optional<double> size) {
  TextStyle style = buttonLabelBase().withWeight(weight);
  if (color) {
    style.color = *color;
  }
  if (size) {
    style.size = *size;
  }
  return style;
}

ColorScheme AppTheme::lightColorScheme() {
  ColorScheme scheme;
  scheme.brightness = Brightness::light;
  scheme.primary = kBrandPrimary;
  scheme.onPrimary = kWhite;
  scheme.primaryContainer = 0xFFDDE3FF;
  scheme.onPrimaryContainer = 0xFF0F2BB8;
  scheme.secondary = kBrandPrimary;
  scheme.onSecondary = kWhite;
  scheme.secondaryContainer = 0xFFEEF1FF;
  scheme.onSecondaryContainer = 0xFF0F2BB8;
  scheme.tertiary = 0xFF8CA6C6;
  scheme.onTertiary = kWhite;
  scheme.tertiaryContainer = kWhite;
  scheme.onTertiaryContainer = 0xFF1E293B;
  scheme.error = 0xFFDC2626;
  scheme.onError = kWhite;
  scheme.errorContainer = 0xFFFEE2E2;
  scheme.onErrorContainer = 0xFFB91C1C;
  scheme.surface = kWhite;
  scheme.onSurface = 0xFF1E293B;
  scheme.surfaceContainerLowest = kWhite;
  scheme.surfaceContainerLow = 0xFFFAFBFC;
  scheme.surfaceContainer = 0xFFF6F7F9;
  scheme.surfaceContainerHigh = 0xFFF1F3F6;
  scheme.surfaceContainerHighest = 0xFFEDEFF3;
  scheme.onSurfaceVariant = 0xFF64748B;
  scheme.outline = 0xFF9AA3B2;
  scheme.outlineVariant = 0xFFDCE1E8;
  scheme.surfaceTint = kTransparent;
  return scheme;
}

ColorScheme AppTheme::darkColorScheme() {
  ColorScheme scheme;
  scheme.brightness = Brightness::dark;
  scheme.primary = kBrandPrimary;
  scheme.onPrimary = kWhite;
  scheme.primaryContainer = 0xFF1B2A6B;
  scheme.onPrimaryContainer = 0xFFE2E8FF;
  scheme.secondary = kBrandPrimary;
  scheme.onSecondary = kWhite;
  scheme.secondaryContainer = 0xFF161D38;
  scheme.onSecondaryContainer = 0xFFDDF1FC;
  scheme.tertiary = 0xFF8CA6C6;
  scheme.onTertiary = kWhite;
  scheme.tertiaryContainer = 0xFF1C2A42;
  scheme.onTertiaryContainer = 0xFFE2E8F0;
  scheme.error = 0xFFEF4444;
  scheme.onError = kBlack;
  scheme.errorContainer = 0xFF4A1A1A;
  scheme.onErrorContainer = 0xFFFCA5A5;
  scheme.surface = 0xFF131C2F;
  scheme.onSurface = 0xFFF1F5F9;
  scheme.surfaceContainerLowest = 0xFF0D1526;
  scheme.surfaceContainerLow = 0xFF161F33;
  scheme.surfaceContainer = 0xFF1C2740;
  scheme.surfaceContainerHigh = 0xFF222F4A;
  scheme.surfaceContainerHighest = 0xFF283654;
  scheme.onSurfaceVariant = 0xFF9BA8C3;
  scheme.outline = 0xFF4A5466;
  scheme.outlineVariant = 0xFF334155;
  scheme.surfaceTint = kTransparent;
  return scheme;
}

ThemeData AppTheme::lightThemeFor(std::string_view /*locale*/) {
  ThemeData theme = commonTheme(lightColorScheme());
  theme.scaffoldBackground = kWhite;
  theme.appBarLightStatusIcons = false;
  theme.card = {kWhite, 0, kLargeRadius, false};
  theme.dialog = {kWhite, kOverlayElevation, kLargeRadius, false};
  theme.bottomSheet = {kWhite, 0, kLargeRadius, true};
  theme.popupMenu = {kWhite, kOverlayElevation, kMediumRadius, false};
  theme.drawer = {kWhite, 1, 0, false};
  theme.navigationBar = {kWhite, 0, 0, false};
  theme.navigationIndicator = 0xFFEEF1FF;

  const BorderSide outline{0xFF9AA3B2, 1.0};
  theme.input.fill = kWhite;
  theme.input.border = outline;
  theme.input.enabledBorder = outline;
  theme.input.focusedBorder = {kBrandPrimary, 1.5};
  theme.input.errorBorder = {0xFFDC2626, 1.0};
  theme.input.focusedErrorBorder = {0xFFDC2626, 1.5};

  theme.dividerColor = 0xFFDCE1E8;
  theme.chip.selectedColor = 0xFF0F2BB8;
  theme.chip.labelColor = 0xFF1E293B;
  theme.chip.borderColor = 0xFFDCE1E8;
  theme.chip.selectedFill = 0xFFEEF1FF;
  theme.segmentedButton.selectedForeground = kBrandPrimary;
  theme.segmentedButton.foreground = 0xFF1E293B;
  theme.segmentedButton.outline = 0xFF9AA3B2;
  theme.segmentedButton.selectedFill = 0xFFEEF1FF;
  theme.slider.inactiveTrack = 0xFFD5DAE3;
  theme.slider.inactiveTickMark = 0xFFB8C0CE;
  return theme;
}

ThemeData AppTheme::darkThemeFor(std::string_view /*locale*/) {
  ThemeData theme = commonTheme(darkColorScheme());
  constexpr Argb raised = 0xFF1C2740;
  constexpr Argb base = 0xFF131C2F;
  theme.scaffoldBackground = kDarkScaffold;
  theme.focusColor = withOpacity(kDarkAccentInk, kFocusOpacity);
  theme.appBarLightStatusIcons = true;
  theme.card = {raised, 0, kLargeRadius, false};
  theme.dialog = {raised, kOverlayElevation, kLargeRadius, false};
  theme.bottomSheet = {raised, 0, kLargeRadius, true};
  theme.popupMenu = {raised, kOverlayElevation, kMediumRadius, false};
  theme.drawer = {base, 1, 0, false};
  theme.navigationBar = {base, 0, 0, false};
  theme.navigationIndicator = 0xFF283654;

  theme.input.fill = 0xFF161F33;
  theme.input.border = {std::nullopt, 0};
  theme.input.enabledBorder = {0xFF334155, 1.0};
  theme.input.focusedBorder = {kDarkAccentInk, 2.0};
  theme.input.errorBorder = {0xFFEF4444, 1.0};
  theme.input.focusedErrorBorder = {0xFFEF4444, 2.0};
  theme.input.darkLabelColors = true;

  theme.outlinedButton.foreground = kDarkAccentInk;
  theme.textButton.foreground = kDarkAccentInk;
  theme.dividerColor = 0xFF334155;
  theme.chip.selectedColor = kDarkAccentInk;
  theme.chip.labelColor = 0xFFF1F5F9;
  theme.chip.borderColor = 0xFF334155;
  theme.chip.selectedFill = 0xFF161D38;
  theme.segmentedButton.selectedForeground = kDarkAccentInk;
  theme.segmentedButton.foreground = 0xFFF1F5F9;
  theme.segmentedButton.outline = 0xFF4A5466;
  theme.segmentedButton.selectedFill = 0xFF161D38;

  theme.slider.activeTrack = kDarkAccentStrong;
  theme.slider.thumb = kDarkAccentStrong;
  theme.slider.valueIndicator = kDarkAccentStrong;
  theme.slider.activeTickMark = kDarkScaffold;
  theme.slider.overlay = withOpacity(kDarkAccentStrong, kSliderOverlayOpacity);
  theme.slider.valueIndicatorText = AppTheme::buttonLabelBase().withColor(kDarkScaffold);

  theme.textSelection =
      TextSelectionTheme{kDarkAccentInk, kDarkAccentInk, withOpacity(kDarkAccentInk, kSelectionOpacity)};
  theme.checkBox = ToggleTheme{kDarkAccentStrong, kDarkScaffold, std::nullopt, true};
  theme.radio = ToggleTheme{kDarkAccentStrong, std::nullopt, std::nullopt, true};
  theme.switchControl = ToggleTheme{std::nullopt, kDarkScaffold, kDarkAccentStrong, true};
  theme.tabBar = TabBarTheme{kDarkAccentStrong, kDarkAccentInk};
  theme.tabOverlay.darkOverlay = true;
  return theme;
}

ThemeData AppTheme::themeFor(Brightness brightness) {
  return brightness == Brightness::dark ? darkTheme() : lightTheme();
}

}  // namespace quorvel
