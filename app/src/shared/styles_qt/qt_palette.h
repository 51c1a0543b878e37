#pragma once

#include <QPalette>
#include <vector>

#include "shared/styles/argb.h"
#include "shared/styles/theme_data.h"

namespace quorvel {

// Which token feeds which palette role; the one place that mapping is written down.
struct PaletteSource {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  const char* token;
  Argb color;
};

[[nodiscard]] std::vector<PaletteSource> paletteSources(const ThemeData& theme);

[[nodiscard]] QPalette buildPalette(const ThemeData& theme);

}  // namespace quorvel
