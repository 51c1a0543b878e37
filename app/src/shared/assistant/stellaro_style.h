#pragma once

#include "shared/styles/argb.h"

namespace quorvel {

// Colours and measures shared by the assistant panel views; `dark` is the theme's brightness.
namespace stellaro {

inline constexpr double kIconFrameLargeFrom = 46.0;
inline constexpr double kIconFrameLargeIcon = 23.0;
inline constexpr double kIconFrameSmallIcon = 20.0;
inline constexpr double kHeroFrameSize = 48.0;
inline constexpr double kSectionFrameSize = 36.0;
inline constexpr double kPillRadius = 999.0;

constexpr Argb surface(bool dark) { return dark ? 0xFF1E293B : 0xFFFFFFFF; }
constexpr Argb mutedText(bool dark) { return dark ? 0xFFCBD5E1 : 0xFF475569; }
constexpr Argb faintText(bool dark) { return dark ? 0xFF94A3B8 : 0xFF576174; }

// Icon size inside an icon frame of the given size.
constexpr double iconFrameIconSize(double frameSize) {
    return frameSize >= kIconFrameLargeFrom ? kIconFrameLargeIcon : kIconFrameSmallIcon;
}

Argb iconFrameFill(Argb color, bool dark);
Argb iconFrameBorder(Argb color);
// Fill of metric pills and status badges.
Argb pillFill(Argb color, bool dark);
Argb metricPillBorder(Argb color);
Argb statusBadgeBorder(Argb color);
Argb heroBorder(Argb accent);
Argb surfaceCardBorder(Argb borderColor);
Argb filterPillSelectedFill(Argb color, bool dark);
Argb filterPillSelectedOutline(Argb color);

}  // namespace stellaro
}  // namespace quorvel
