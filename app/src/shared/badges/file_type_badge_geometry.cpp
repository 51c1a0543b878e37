#include "shared/badges/file_type_badge_geometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel::badges {

std::uint32_t withOpacity(std::uint32_t argb, double opacity) {
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    const auto alpha = static_cast<std::uint32_t>(std::lround(clamped * 255.0));
    return (alpha << 24) | (argb & 0x00FFFFFFu);
}

FileTypeBadgeGeometry FileTypeBadgeGeometry::forSide(double side) {
    FileTypeBadgeGeometry g;
    g.side = side;
    g.cornerRadius = 0.22 * side;
    g.foldSide = 0.28 * side;
    g.foldOuterRadius = 0.22 * side;
    g.foldInnerRadius = 0.18 * side;
    g.glyphSize = 0.42 * side;
    g.glyphBottomPadding = 0.1 * side;
    g.pillBottomOffset = 0.06 * side;
    g.pillRadius = 0.07 * side;
    g.pillPaddingX = 0.1 * side;
    g.pillPaddingY = 0.025 * side;
    g.labelFontSize = 0.17 * side;
    return g;
}

std::uint32_t FileTypeBadgeGeometry::foldColor(std::uint32_t accent) {
    return withOpacity(accent, kFoldOpacity);
}

}  // namespace quorvel::badges
