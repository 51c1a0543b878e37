#pragma once

#include <string_view>

#include "shared/styles/brightness.h"
#include "shared/styles/text_style.h"
#include "shared/styles/theme_data.h"

namespace quorvel {

// The application's light and dark themes, built from fixed values on each request.
class AppTheme {
 public:
  // The locale would pick a per-language font fallback list; no language has one, so every
  // locale (and none) gives the same theme.
  [[nodiscard]] static ThemeData lightThemeFor(std::string_view locale = {});
  [[nodiscard]] static ThemeData darkThemeFor(std::string_view locale = {});
  [[nodiscard]] static ThemeData lightTheme() { return lightThemeFor(); }
  [[nodiscard]] static ThemeData darkTheme() { return darkThemeFor(); }
  [[nodiscard]] static ThemeData themeFor(Brightness brightness);

  [[nodiscard]] static ColorScheme lightColorScheme();
  [[nodiscard]] static ColorScheme darkColorScheme();

  // The themes' button label, with the given properties replaced where set.
  [[nodiscard]] static TextStyle buttonLabel(int weight, std::optional<Argb> color = std::nullopt,
                                             std::optional<double> size = std::nullopt);
  // The base button label: label-large geometry in the UI family at weight 600; made once.
  [[nodiscard]] static const TextStyle& buttonLabelBase();
};

}  // namespace quorvel
