#include "shared/styles/design_tokens.h"

#include <string>

#include "shared/styles/font_assets.h"

namespace quorvel {
namespace {

constexpr double kTintOpacity = 0.12;
constexpr double kWarningTintOpacity = 0.14;
constexpr double kInfoContainerOpacity = 0.1;
constexpr double kBorderSubtleOpacity = 0.5;
// The toolkit's surface-tint opacity at elevation 1.
constexpr double kElevationOneTintOpacity = 0.05;

}  // namespace

DesignTokens::DesignTokens(const ThemeData& theme)
    : colors_(AppColors::of(theme)), scheme_(theme.colorScheme), isDark_(theme.isDark()) {}

TextStyle DesignTokens::baseTextStyle() {
  TextStyle base;
  base.family = std::string(kUiFontFamily);
  return base;
}

TextStyle DesignTokens::style(double size, int weight, double height, Argb color) const {
  TextStyle result = baseTextStyle();
  result.size = size;
  result.weight = weight;
  result.height = height;
  result.color = color;
  return result;
}

TextStyle DesignTokens::displayL() const {
  TextStyle s = style(32, 700, 1.2, colors_.textPrimary());
  s.letterSpacing = -0.5;
  return s;
}

TextStyle DesignTokens::displayM() const {
  TextStyle s = style(28, 700, 1.2, colors_.textPrimary());
  s.letterSpacing = -0.5;
  return s;
}

TextStyle DesignTokens::headingL() const {
  TextStyle s = style(24, 600, 1.3, colors_.textPrimary());
  s.letterSpacing = -0.3;
  return s;
}

TextStyle DesignTokens::headingM() const {
  TextStyle s = style(20, 600, 1.3, colors_.textPrimary());
  s.letterSpacing = -0.2;
  return s;
}

TextStyle DesignTokens::headingS() const { return style(18, 600, 1.4, colors_.textPrimary()); }
TextStyle DesignTokens::titleL() const { return style(16, 600, 1.4, colors_.textPrimary()); }
TextStyle DesignTokens::titleM() const { return style(15, 600, 1.4, colors_.textPrimary()); }
TextStyle DesignTokens::titleSmall() const { return titleM().withSize(14); }
TextStyle DesignTokens::bodyL() const { return style(16, 400, 1.5, colors_.textSecondary()); }
TextStyle DesignTokens::bodyM() const { return style(14, 400, 1.5, colors_.textSecondary()); }
TextStyle DesignTokens::bodyS() const { return style(13, 400, 1.5, colors_.textMuted()); }

TextStyle DesignTokens::labelL() const {
  TextStyle s = style(14, 600, 1.4, colors_.textPrimary());
  s.letterSpacing = 0.1;
  return s;
}

TextStyle DesignTokens::labelM() const { return style(13, 500, 1.4, colors_.textSecondary()); }
TextStyle DesignTokens::labelS() const { return style(12, 500, 1.4, colors_.textMuted()); }
TextStyle DesignTokens::labelXS() const { return labelS().withSize(10); }
TextStyle DesignTokens::caption() const { return style(11, 400, 1.4, colors_.textMuted()); }

TextStyle DesignTokens::codeS() const {
  TextStyle s = style(13, 400, 1.5, colors_.textSecondary());
  s.family = std::string(kCodeFontFamily);
  return s;
}

Argb DesignTokens::borderSubtle() const {
  return withOpacity(pick(0xFFE2E8F0, 0xFF334155), kBorderSubtleOpacity);
}

Argb DesignTokens::successTint() const {
  return withOpacity(pick(0xFF16A34A, 0xFF22C55E), kTintOpacity);
}

Argb DesignTokens::warningTint() const {
  return withOpacity(pick(0xFFD97706, 0xFFF59E0B), kWarningTintOpacity);
}

Argb DesignTokens::errorTint() const {
  return withOpacity(pick(0xFFDC2626, 0xFFEF4444), kTintOpacity);
}

Argb DesignTokens::infoContainer() const {
  return withOpacity(pick(0xFF2563EB, 0xFF3B82F6), kInfoContainerOpacity);
}

Argb DesignTokens::surfaceContainerAt() const {
  const Argb tint = scheme_.resolvedSurfaceTint();
  if (alphaOf(tint) == 0) {
    return surface();
  }
  return alphaBlend(withOpacity(tint, kElevationOneTintOpacity), surface());
}

ShadowList DesignTokens::shadowS() const {
  if (isDark_) {
    return {};
  }
  return {BoxShadow{withOpacity(kBlack, 0.04), 0, 2, 8, 0}};
}

ShadowList DesignTokens::shadowM() const {
  if (isDark_) {
    return {};
  }
  return {BoxShadow{withOpacity(kBlack, 0.06), 0, 4, 16, 0}};
}

ShadowList DesignTokens::shadowL() const {
  return {BoxShadow{withOpacity(kBlack, isDark_ ? 0.3 : 0.08), 0, 8, 24, 0}};
}

LinearGradient DesignTokens::headerGradient() const {
  return LinearGradient{kTopLeft, kBottomRight, {primary(), primary()}};
}

BoxDecoration DesignTokens::headerDecoration() const { return BoxDecoration{headerGradient()}; }

}  // namespace quorvel
