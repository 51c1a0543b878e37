#pragma once

#include "shared/styles/argb.h"

namespace quorvel {

// Brand and accent values shared by the themes and the tokens.
inline constexpr Argb kBrandPrimary = 0xFF173CFF;
inline constexpr Argb kDarkAccentInk = 0xFF9DAAFF;
inline constexpr Argb kDarkAccentStrong = 0xFF7B90FF;
inline constexpr Argb kDarkScaffold = 0xFF0F172A;
inline constexpr Argb kDarkLabelError = 0xFFFCA5A5;
inline constexpr Argb kDarkLabelIdle = 0xFF9BA8C3;

inline constexpr double kDisabledLabelOpacity = 0.38;
inline constexpr double kDisabledBorderOpacity = 0.5;
inline constexpr int kChipLabelWeight = 500;
inline constexpr double kOverlayPressedOpacity = 0.2;
inline constexpr double kOverlayFocusedOpacity = 0.24;
inline constexpr double kOverlayHoveredOpacity = 0.1;

}  // namespace quorvel
