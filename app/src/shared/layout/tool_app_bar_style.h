#pragma once

#include <cstdint>
#include <optional>

namespace quorvel::layout {

// Colours and spacing of a tool screen's app bar.
struct ToolAppBarStyle {
    static constexpr char32_t kBackGlyph = 61775;  // Lucide arrow-left, mirrored in RTL
    static constexpr double kTrailingGap = 4.0;

    std::uint32_t background = 0;
    std::uint32_t iconColor = 0;        // bar icons and the back arrow: text primary
    std::uint32_t actionIconColor = 0;  // action icons: text secondary
    std::optional<char32_t> leadingGlyph;  // only with a back callback
    double titleSpacing = 0;

    static ToolAppBarStyle forTheme(bool dark, bool hasBackButton);
};

}  // namespace quorvel::layout
