#pragma once

#include <optional>
#include <string>

#include "shared/styles/argb.h"
#include "shared/styles/color_scheme.h"
#include "shared/styles/component_themes.h"

namespace quorvel {

// One complete theme: colour scheme, theme-wide values and component settings. Settings left
// empty are the toolkit's defaults.
struct ThemeData {
  ColorScheme colorScheme;
  std::string fontFamily;
  Argb scaffoldBackground = kWhite;
  std::optional<Argb> focusColor;

  Argb appBarBackground = kTransparent;
  bool appBarLightStatusIcons = false;
  SurfaceTheme card;
  SurfaceTheme dialog;
  SurfaceTheme bottomSheet;
  SurfaceTheme popupMenu;
  SurfaceTheme drawer;
  SurfaceTheme navigationBar;
  Argb navigationIndicator = 0;
  InputTheme input;
  ButtonTheme filledButton;
  ButtonTheme outlinedButton;
  ButtonTheme textButton;
  double fabElevation = 0;
  double fabRadius = 0;
  double snackBarRadius = 0;
  Argb dividerColor = 0;
  double dividerThickness = 0;
  ChipTheme chip;
  SegmentedButtonTheme segmentedButton;
  SliderTheme slider;

  // Dark theme only.
  std::optional<TextSelectionTheme> textSelection;
  std::optional<ToggleTheme> checkBox;
  std::optional<ToggleTheme> radio;
  std::optional<ToggleTheme> switchControl;
  std::optional<TabBarTheme> tabBar;
  ToggleTheme tabOverlay;

  [[nodiscard]] bool isDark() const { return colorScheme.brightness == Brightness::dark; }
};

}  // namespace quorvel
