#include "shared/styles/app_colors.h"

#include <cstdio>

#include "shared/styles/theme_constants.h"

namespace quorvel {
namespace {

constexpr std::uint32_t kLogoIndigo = 0x39489C;

}  // namespace

Argb AppColors::shadow() const {
  return withOpacity(kBlack, isDark_ ? 0.3 : 0.08);
}

Argb AppColors::shadowLight() const {
  return withOpacity(kBlack, isDark_ ? 0.2 : 0.04);
}

ShadowList AppColors::cardShadowLight() const {
  return {BoxShadow{shadowLight(), 0, 2, 10, 0}};
}

Argb AppColors::accentInkOf(const ThemeData& theme) {
  return theme.isDark() ? kDarkAccentInk : kBrandPrimary;
}

std::string AppColors::logoIndigoHex() {
  char buffer[8] = {};
  std::snprintf(buffer, sizeof buffer, "%06X", kLogoIndigo);
  return buffer;
}

}  // namespace quorvel
