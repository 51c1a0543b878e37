#include "shared/styles/argb.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

Argb withOpacity(Argb color, double opacity) {
  const double clamped = std::clamp(opacity, 0.0, 1.0);
  const auto alpha = static_cast<std::uint32_t>(std::round(clamped * 255.0));
  return (alpha << 24U) | (color & 0x00FFFFFFU);
}

Argb alphaBlend(Argb foreground, Argb background) {
  const std::uint32_t alpha = alphaOf(foreground);
  if (alpha == 0) {
    return background;
  }
  const std::uint32_t inverse = 0xFFU - alpha;
  std::uint32_t backAlpha = alphaOf(background);
  if (backAlpha == 0xFFU) {
    const auto mix = [&](std::uint32_t front, std::uint32_t back) {
      return (alpha * front + inverse * back) / 0xFFU;
    };
    return 0xFF000000U | (mix(redOf(foreground), redOf(background)) << 16U) |
           (mix(greenOf(foreground), greenOf(background)) << 8U) |
           mix(blueOf(foreground), blueOf(background));
  }
  backAlpha = (backAlpha * inverse) / 0xFFU;
  const std::uint32_t outAlpha = alpha + backAlpha;
  const auto mix = [&](std::uint32_t front, std::uint32_t back) {
    return (front * alpha + back * backAlpha) / outAlpha;
  };
  return (outAlpha << 24U) | (mix(redOf(foreground), redOf(background)) << 16U) |
         (mix(greenOf(foreground), greenOf(background)) << 8U) |
         mix(blueOf(foreground), blueOf(background));
}

}  // namespace quorvel
