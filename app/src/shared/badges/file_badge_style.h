#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/badges/file_badge_kind.h"
#include "shared/badges/file_types.h"

namespace quorvel::badges {

// Settings of a page-shaped badge; unset fields fall back to the kind's defaults.
struct FileBadgeSettings {
    FileBadgeKind kind = FileBadgeKind::generic;
    std::optional<std::string> label;
    std::optional<char32_t> glyph;
    std::optional<std::uint32_t> color;
    double height = 54.0;

    // The badge for a registry entry at the given height.
    static FileBadgeSettings forSpec(const FileTypeSpec& spec, double height);
};

// The kind defaults of the page badge.
struct FileBadgeDefaults {
    std::uint32_t fill;
    const char* label;
    char32_t glyph;
};
const FileBadgeDefaults& fileBadgeDefaults(FileBadgeKind kind);

// The page with a folded top-right corner, sized from its height (designed at 54 high).
struct PageShape {
    static constexpr double kDesignHeight = 54.0;
    static constexpr double kDesignWidth = 44.0;
    static constexpr double kOutlineWidth = 1.4;
    static constexpr std::uint32_t kPlainFoldColor = 0x3DFFFFFF;     // white at 24 %
    static constexpr std::uint32_t kOutlinedFoldColor = 0xFFE8ECF2;

    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    double foldSize = 0;
    std::uint32_t fill = 0;
    std::optional<std::uint32_t> outline;
    std::uint32_t foldFill = kPlainFoldColor;

    static PageShape forSize(double width, double height, std::uint32_t fill,
                             std::optional<std::uint32_t> outline);
};

// Everything needed to draw one page badge.
struct FileBadgeLook {
    static constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    static constexpr std::uint32_t kLightForeground = 0xFF4A5568;
    static constexpr std::uint32_t kLightOutline = 0xFF9AA5B5;
    static constexpr int kLabelWeight = 700;

    PageShape page;
    std::uint32_t foreground = kWhite;
    std::string label;
    char32_t glyph = 0;
    double glyphSize = 0;
    double labelFontSize = 0;
    double paddingLeft = 0;
    double paddingRight = 0;
    double paddingTop = 0;
    double paddingBottom = 0;

    static FileBadgeLook resolve(const FileBadgeSettings& settings);
};

}  // namespace quorvel::badges
