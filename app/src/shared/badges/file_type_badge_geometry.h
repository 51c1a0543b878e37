#pragma once

#include <cstdint>

namespace quorvel::badges {

// Measures of the square tile badge for a side length a; all scale with a except the
// letter spacing.
struct FileTypeBadgeGeometry {
    static constexpr double kLabelLetterSpacing = 0.4;
    static constexpr int kLabelWeight = 800;
    static constexpr std::uint32_t kLabelColor = 0xFFFFFFFF;
    static constexpr double kFoldOpacity = 0.12;

    double side = 0;
    double cornerRadius = 0;        // 0.22a
    double foldSide = 0;            // 0.28a
    double foldOuterRadius = 0;     // top-right corner of the fold, 0.22a
    double foldInnerRadius = 0;     // bottom-left corner of the fold, 0.18a
    double glyphSize = 0;           // 0.42a
    double glyphBottomPadding = 0;  // 0.1a
    double pillBottomOffset = 0;    // 0.06a
    double pillRadius = 0;          // 0.07a
    double pillPaddingX = 0;        // 0.1a
    double pillPaddingY = 0;        // 0.025a
    double labelFontSize = 0;       // 0.17a

    static FileTypeBadgeGeometry forSide(double side);
    // The fold's fill: the accent colour at 12 % opacity.
    static std::uint32_t foldColor(std::uint32_t accent);
};

// A colour with its alpha set to opacity × 255, rounded; red, green and blue kept.
std::uint32_t withOpacity(std::uint32_t argb, double opacity);

}  // namespace quorvel::badges
