#pragma once

#include <cstdint>

namespace quorvel {

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr Argb kBlack = 0xFF000000;
inline constexpr Argb kTransparent = 0x00000000;

constexpr std::uint32_t alphaOf(Argb color) { return color >> 24U; }
constexpr std::uint32_t redOf(Argb color) { return (color >> 16U) & 0xFFU; }
constexpr std::uint32_t greenOf(Argb color) { return (color >> 8U) & 0xFFU; }
constexpr std::uint32_t blueOf(Argb color) { return color & 0xFFU; }

// Keeps red, green and blue; alpha becomes opacity * 255 rounded half away from zero.
// Opacity is clamped to [0, 1].
Argb withOpacity(Argb color, double opacity);

// Paints foreground over background (source-over), as the toolkit's alpha blend does.
Argb alphaBlend(Argb foreground, Argb background);

}  // namespace quorvel
