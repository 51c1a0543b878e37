#pragma once

#include "shared/styles/argb.h"
#include "shared/styles/brightness.h"

namespace quorvel::widgets {

// The beta tag: a small outlined label box.
struct BetaTagColors {
  Argb fill = 0;
  Argb border = 0;
  Argb text = 0;
};
[[nodiscard]] BetaTagColors betaTagColors(Brightness brightness);
inline constexpr int kBetaTagPaddingX = 6;
inline constexpr int kBetaTagPaddingY = 2;
inline constexpr int kBetaTagRadius = 6;

// The proactive assistant's card and section header.
inline constexpr Argb kStellaroCardDarkFill = 0xFF1E293B;
inline constexpr double kStellaroCardBorderOpacity = 0.22;
inline constexpr int kStellaroCardRadius = 16;
inline constexpr int kStellaroHeaderFrameSize = 36;
inline constexpr int kStellaroHeaderFrameRadius = 12;
inline constexpr int kStellaroHeaderGlyphSize = 20;
inline constexpr int kStellaroHeaderGap = 10;
inline constexpr int kStellaroHeaderSubtitleGap = 2;
inline constexpr double kStellaroHeaderBorderOpacity = 0.16;

[[nodiscard]] Argb stellaroCardFill(Brightness brightness);
[[nodiscard]] Argb stellaroCardBorder(Argb accent);

struct StellaroHeaderFrameColors {
  Argb fill = 0;
  Argb border = 0;
};
[[nodiscard]] StellaroHeaderFrameColors stellaroHeaderFrameColors(Argb accent, Brightness brightness);

// Workspace surfaces stay light whatever the app theme; their default text colour.
inline constexpr Argb kWorkspaceSurfaceTextColor = 0xFF0B1220;

}  // namespace quorvel::widgets
