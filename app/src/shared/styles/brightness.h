#pragma once

namespace quorvel {

enum class Brightness { light, dark };

// The user's choice; `system` follows the platform's brightness.
enum class ThemeMode { system, light, dark };

constexpr Brightness resolveBrightness(ThemeMode mode, Brightness platform) {
  switch (mode) {
    case ThemeMode::light:
      return Brightness::light;
    case ThemeMode::dark:
      return Brightness::dark;
    case ThemeMode::system:
      break;
  }
  return platform;
}

}  // namespace quorvel
