#include "shared/layout/tool_app_bar_style.h"

namespace quorvel::layout {
namespace {

// Literal theme colours; they match textPrimary and textSecondary of the app colours.
constexpr std::uint32_t kDarkBackground = 0xFF0F172A;
constexpr std::uint32_t kLightBackground = 0xFFFFFFFF;
constexpr std::uint32_t kDarkTextPrimary = 0xFFF8FAFC;
constexpr std::uint32_t kLightTextPrimary = 0xFF0F172A;
constexpr std::uint32_t kDarkTextSecondary = 0xFFCBD5E1;
constexpr std::uint32_t kLightTextSecondary = 0xFF475569;
constexpr double kTitleSpacingWithoutBack = 20.0;

}  // namespace

ToolAppBarStyle ToolAppBarStyle::forTheme(bool dark, bool hasBackButton) {
    ToolAppBarStyle style;
    style.background = dark ? kDarkBackground : kLightBackground;
    style.iconColor = dark ? kDarkTextPrimary : kLightTextPrimary;
    style.actionIconColor = dark ? kDarkTextSecondary : kLightTextSecondary;
    if (hasBackButton) {
        style.leadingGlyph = kBackGlyph;
    }
    style.titleSpacing = hasBackButton ? 0.0 : kTitleSpacingWithoutBack;
    return style;
}

}  // namespace quorvel::layout
