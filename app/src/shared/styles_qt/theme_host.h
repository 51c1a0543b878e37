#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>
#include <vector>

#include "shared/styles/app_colors.h"
#include "shared/styles/brightness.h"
#include "shared/styles/design_tokens.h"
#include "shared/styles/theme_data.h"

namespace quorvel {

// Installs the light or dark theme on the application by the user's theme mode, and lets a
// subtree wear the other one. Views look their tokens up at a widget, so a wrapped subtree
// gets the tokens of its own theme.
class ThemeHost {
 public:
  // Dynamic property that carries a theme's brightness ("light" or "dark").
  static constexpr const char* kBrightnessProperty = "quorvelThemeBrightness";

  using Listener = std::function<void(Brightness)>;

  explicit ThemeHost(QApplication& app, ThemeMode mode = ThemeMode::system,
                     Brightness platform = Brightness::light);

  void setThemeMode(ThemeMode mode);
  void setPlatformBrightness(Brightness platform);
  [[nodiscard]] ThemeMode themeMode() const { return mode_; }
  [[nodiscard]] Brightness brightness() const { return resolveBrightness(mode_, platform_); }

  // Called after every change of the application's theme.
  void addListener(Listener listener);

  // Gives the widget and its children the given theme, whatever the application's.
  static void wrapInTheme(QWidget& widget, Brightness brightness);

  // The brightness in effect at the widget: the nearest wrapped ancestor's, else the
  // application's, else light.
  [[nodiscard]] static Brightness brightnessAt(const QWidget* widget);
  [[nodiscard]] static ThemeData themeAt(const QWidget* widget);
  [[nodiscard]] static DesignTokens tokensAt(const QWidget* widget);
  [[nodiscard]] static AppColors colorsAt(const QWidget* widget);

 private:
  void apply();

  QApplication& app_;
  ThemeMode mode_;
  Brightness platform_;
  std::vector<Listener> listeners_;
};

}  // namespace quorvel
