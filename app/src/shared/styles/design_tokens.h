#pragma once

#include "shared/styles/app_colors.h"
#include "shared/styles/box_shadow.h"
#include "shared/styles/linear_gradient.h"
#include "shared/styles/text_style.h"
#include "shared/styles/theme_data.h"

namespace quorvel {

// Text styles, colours, shadows and the header decoration for one theme. A short-lived value:
// make a new one for each build, never keep one across a theme change.
class DesignTokens {
 public:
  explicit DesignTokens(const ThemeData& theme);
  [[nodiscard]] static DesignTokens of(const ThemeData& theme) { return DesignTokens(theme); }

  [[nodiscard]] bool isDark() const { return isDark_; }
  [[nodiscard]] const AppColors& colors() const { return colors_; }

  // The UI family with nothing else set.
  [[nodiscard]] static TextStyle baseTextStyle();

  // Text styles.
  [[nodiscard]] TextStyle displayL() const;
  [[nodiscard]] TextStyle displayM() const;
  [[nodiscard]] TextStyle headingL() const;
  [[nodiscard]] TextStyle headingM() const;
  [[nodiscard]] TextStyle headingS() const;
  [[nodiscard]] TextStyle titleL() const;
  [[nodiscard]] TextStyle titleM() const;
  [[nodiscard]] TextStyle titleSmall() const;
  [[nodiscard]] TextStyle bodyL() const;
  [[nodiscard]] TextStyle bodyM() const;
  [[nodiscard]] TextStyle bodyS() const;
  [[nodiscard]] TextStyle labelL() const;
  [[nodiscard]] TextStyle labelM() const;
  [[nodiscard]] TextStyle labelS() const;
  [[nodiscard]] TextStyle labelXS() const;
  [[nodiscard]] TextStyle caption() const;
  [[nodiscard]] TextStyle codeS() const;

  // Palette colours under the same name.
  [[nodiscard]] Argb background() const { return colors_.background(); }
  [[nodiscard]] Argb surfaceAlt() const { return colors_.surfaceAlt(); }
  [[nodiscard]] Argb paperSunk() const { return colors_.paperSunk(); }
  [[nodiscard]] Argb info() const { return colors_.info(); }
  [[nodiscard]] Argb success() const { return colors_.success(); }
  [[nodiscard]] Argb successText() const { return colors_.successText(); }
  [[nodiscard]] Argb warning() const { return colors_.warning(); }
  [[nodiscard]] Argb warningText() const { return colors_.warningText(); }
  [[nodiscard]] Argb error() const { return colors_.error(); }
  [[nodiscard]] Argb errorText() const { return colors_.errorText(); }
  [[nodiscard]] Argb accentAmber() const { return colors_.accentAmber(); }
  [[nodiscard]] Argb accentEmerald() const { return colors_.accentEmerald(); }
  [[nodiscard]] Argb accentRose() const { return colors_.accentRose(); }
  [[nodiscard]] Argb accentViolet() const { return colors_.accentViolet(); }
  [[nodiscard]] Argb accentBlue() const { return colors_.accentBlue(); }
  [[nodiscard]] Argb pastelBlue() const { return colors_.pastelBlue(); }
  [[nodiscard]] Argb pastelGreen() const { return colors_.pastelGreen(); }
  [[nodiscard]] Argb pastelYellow() const { return colors_.pastelYellow(); }
  [[nodiscard]] Argb pastelOrange() const { return colors_.pastelOrange(); }
  [[nodiscard]] Argb pastelRed() const { return colors_.pastelRed(); }
  [[nodiscard]] Argb pastelPink() const { return colors_.pastelPink(); }
  [[nodiscard]] Argb pastelPurple() const { return colors_.pastelPurple(); }
  [[nodiscard]] Argb slate50() const { return colors_.slate50(); }
  [[nodiscard]] Argb slate100() const { return colors_.slate100(); }
  [[nodiscard]] Argb slate200() const { return colors_.slate200(); }
  [[nodiscard]] Argb slate300() const { return colors_.slate300(); }
  [[nodiscard]] Argb slate400() const { return colors_.slate400(); }
  [[nodiscard]] Argb slate500() const { return colors_.slate500(); }
  [[nodiscard]] Argb slate600() const { return colors_.slate600(); }
  [[nodiscard]] Argb slate700() const { return colors_.slate700(); }
  [[nodiscard]] Argb slate800() const { return colors_.slate800(); }
  [[nodiscard]] Argb slate900() const { return colors_.slate900(); }
  [[nodiscard]] Argb mediaGlyphStart() const { return colors_.mediaGlyphStart(); }
  [[nodiscard]] Argb mediaGlyphEnd() const { return colors_.mediaGlyphEnd(); }
  [[nodiscard]] Argb shadow() const { return colors_.shadow(); }

  // One value under three names, picked by role: dividing rule, outline, neutral fill.
  [[nodiscard]] Argb border() const { return colors_.slate200(); }
  [[nodiscard]] Argb divider() const { return colors_.slate200(); }
  [[nodiscard]] Argb shadowSm() const { return colors_.shadowLight(); }

  // Own values.
  [[nodiscard]] Argb surface() const { return pick(0xFFFFFFFF, 0xFF1E293B); }
  [[nodiscard]] Argb mediaStage() const { return pick(0xFFFFFFFF, 0xFF06090E); }
  [[nodiscard]] Argb checkerLight() const { return pick(0xFFFFFFFF, 0xFF3A3B3F); }
  [[nodiscard]] Argb checkerDark() const { return pick(0xFFE3E5E8, 0xFF2E2F33); }
  [[nodiscard]] Argb borderSubtle() const;
  [[nodiscard]] Argb successTint() const;
  [[nodiscard]] Argb warningTint() const;
  [[nodiscard]] Argb errorTint() const;
  [[nodiscard]] Argb infoContainer() const;
  [[nodiscard]] Argb onInfoContainer() const { return pick(0xFF2563EB, 0xFF3B82F6); }
  [[nodiscard]] Argb successFill() const { return 0xFF15803D; }
  [[nodiscard]] Argb warningFill() const { return 0xFFB45309; }
  [[nodiscard]] Argb errorFill() const { return 0xFFB91C1C; }
  [[nodiscard]] Argb secondary() const { return 0xFF173CFF; }
  [[nodiscard]] Argb textOnPrimary() const { return 0xFFFFFFFF; }
  [[nodiscard]] Argb rampRose() const { return 0xFFF43F5E; }
  [[nodiscard]] Argb rampAmber() const { return 0xFFF59E0B; }
  [[nodiscard]] Argb rampEmerald() const { return 0xFF10B981; }

  // From the theme's colour scheme.
  [[nodiscard]] Argb primary() const { return scheme_.primary; }
  [[nodiscard]] Argb onPrimary() const { return scheme_.onPrimary; }
  [[nodiscard]] Argb onSurface() const { return scheme_.onSurface; }
  [[nodiscard]] Argb onError() const { return scheme_.onError; }
  [[nodiscard]] Argb onSurfaceVariant() const { return scheme_.resolvedOnSurfaceVariant(); }
  [[nodiscard]] Argb outline() const { return scheme_.outline; }
  [[nodiscard]] Argb outlineVariant() const { return scheme_.outlineVariant; }
  [[nodiscard]] Argb errorContainer() const { return scheme_.resolvedErrorContainer(); }
  [[nodiscard]] Argb onErrorContainer() const { return scheme_.resolvedOnErrorContainer(); }
  [[nodiscard]] Argb surfaceVariant() const { return scheme_.resolvedSurfaceContainerHighest(); }
  [[nodiscard]] Argb surfaceContainerLow() const { return scheme_.resolvedSurfaceContainerLow(); }
  // The surface with the theme's surface tint applied at elevation 1.
  [[nodiscard]] Argb surfaceContainerAt() const;

  // Shadows: small and medium vanish in dark mode, large stays (stronger).
  [[nodiscard]] ShadowList shadowS() const;
  [[nodiscard]] ShadowList shadowM() const;
  [[nodiscard]] ShadowList shadowL() const;

  // Both stops are the primary colour, so it paints as a plain primary fill.
  [[nodiscard]] LinearGradient headerGradient() const;
  [[nodiscard]] BoxDecoration headerDecoration() const;

 private:
  [[nodiscard]] Argb pick(Argb light, Argb dark) const { return isDark_ ? dark : light; }
  [[nodiscard]] TextStyle style(double size, int weight, double height, Argb color) const;

  AppColors colors_;
  ColorScheme scheme_;
  bool isDark_;
};

}  // namespace quorvel
