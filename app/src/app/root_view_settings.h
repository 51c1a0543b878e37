#pragma once

// The fixed settings of the root application.

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

namespace quorvel::app {

inline constexpr std::string_view kAppTitle = "Quorvel";
// The name of the accessibility root.
inline constexpr std::string_view kAccessibilityRootLabel = "Quorvel";

// The languages the application declares, in this order; language codes only.
inline constexpr std::array<std::string_view, 24> kSupportedLanguages{
    "en", "ar", "cs", "da", "de", "es", "fi", "fr", "hi", "id", "it", "ja",
    "ko", "nb", "nl", "pl", "pt", "ru", "sv", "th", "tr", "uk", "vi", "zh"};

// The desktop's text scale is kept within these bounds; no scale counts as 1.
inline constexpr double kMinTextScale = 0.85;
inline constexpr double kMaxTextScale = 1.35;

// The boot splash over the first screen.
inline constexpr std::chrono::milliseconds kSplashMinimum{1400};
inline constexpr std::chrono::milliseconds kSplashMaximum{3200};

// The text scale shown for the platform's: clamped to kMinTextScale..kMaxTextScale.
double clampTextScale(std::optional<double> platformScale);

}  // namespace quorvel::app
