#pragma once

#include <string>

#include "shared/styles/argb.h"
#include "shared/styles/brightness.h"
#include "shared/styles/box_shadow.h"
#include "shared/styles/theme_data.h"

namespace quorvel {

// The colour palette. Light or dark is decided once, when the value is made; make a new one
// for each build so a theme change shows.
class AppColors {
 public:
  explicit AppColors(Brightness brightness) : isDark_(brightness == Brightness::dark) {}
  [[nodiscard]] static AppColors of(const ThemeData& theme) {
    return AppColors(theme.colorScheme.brightness);
  }

  [[nodiscard]] bool isDark() const { return isDark_; }

  [[nodiscard]] Argb textPrimary() const { return pick(0xFF0F172A, 0xFFF8FAFC); }
  [[nodiscard]] Argb textSecondary() const { return pick(0xFF475569, 0xFFCBD5E1); }
  [[nodiscard]] Argb textMuted() const { return pick(0xFF576174, 0xFF94A3B8); }
  [[nodiscard]] Argb iconSecondary() const { return pick(0xFF64748B, 0xFF94A3B8); }
  [[nodiscard]] Argb background() const { return pick(0xFFFFFFFF, 0xFF0F172A); }
  [[nodiscard]] Argb surfaceAlt() const { return pick(0xFFEDEFF3, 0xFF0F172A); }
  [[nodiscard]] Argb paperSunk() const { return pick(0xFFEDEFF3, 0xFF06090E); }
  [[nodiscard]] Argb inputFill() const { return pick(0xFFFFFFFF, 0xFF1E293B); }
  [[nodiscard]] Argb inputBorder() const { return pick(0xFFE2E8F0, 0xFF475569); }
  [[nodiscard]] Argb rule() const { return pick(0xFFDCE1E8, 0xFF334155); }
  [[nodiscard]] Argb ruleStrong() const { return pick(0xFF9AA3B2, 0xFF4A5466); }

  // The slate ramp inverts in dark mode: slate800 stays a strong text colour, slate50 a faint fill.
  [[nodiscard]] Argb slate50() const { return pick(0xFFF8FAFC, 0xFF0F172A); }
  [[nodiscard]] Argb slate100() const { return pick(0xFFF1F5F9, 0xFF1E293B); }
  [[nodiscard]] Argb slate200() const { return pick(0xFFE2E8F0, 0xFF334155); }
  [[nodiscard]] Argb slate300() const { return pick(0xFFCBD5E1, 0xFF475569); }
  [[nodiscard]] Argb slate400() const { return pick(0xFF94A3B8, 0xFF94A3B8); }
  [[nodiscard]] Argb slate500() const { return pick(0xFF64748B, 0xFFCBD5E1); }
  [[nodiscard]] Argb slate600() const { return pick(0xFF475569, 0xFFE2E8F0); }
  [[nodiscard]] Argb slate700() const { return pick(0xFF334155, 0xFFF1F5F9); }
  [[nodiscard]] Argb slate800() const { return pick(0xFF1E293B, 0xFFF8FAFC); }
  [[nodiscard]] Argb slate900() const { return pick(0xFF0F172A, 0xFFFFFFFF); }

  [[nodiscard]] Argb accentIndigo() const { return pick(0xFF173CFF, 0xFF9DAAFF); }
  [[nodiscard]] Argb accentBlue() const { return pick(0xFF2563EB, 0xFF93C5FD); }
  [[nodiscard]] Argb accentPeriwinkle() const { return pick(0xFF6366F1, 0xFFA5B4FC); }
  [[nodiscard]] Argb accentViolet() const { return pick(0xFF8B5CF6, 0xFFC4B5FD); }
  [[nodiscard]] Argb accentEmerald() const { return pick(0xFF059669, 0xFF34D399); }
  [[nodiscard]] Argb accentAmber() const { return pick(0xFFB45309, 0xFFFBBF24); }
  [[nodiscard]] Argb accentRose() const { return pick(0xFFEF4444, 0xFFFCA5A5); }
  [[nodiscard]] Argb accentWash() const { return pick(0xFFEEF1FF, 0xFF161D38); }

  [[nodiscard]] Argb pastelBlue() const { return pick(0xFFDBEAFE, 0xFF1E3A5F); }
  [[nodiscard]] Argb pastelGreen() const { return pick(0xFFDCFCE7, 0xFF1A4033); }
  [[nodiscard]] Argb pastelYellow() const { return pick(0xFFFEF9C3, 0xFF3D3A1A); }
  [[nodiscard]] Argb pastelOrange() const { return pick(0xFFFFEDD5, 0xFF4A2C1A); }
  [[nodiscard]] Argb pastelRed() const { return pick(0xFFFEE2E2, 0xFF4A1A1A); }
  [[nodiscard]] Argb pastelPink() const { return pick(0xFFFCE7F3, 0xFF4A1A3D); }
  [[nodiscard]] Argb pastelPurple() const { return pick(0xFFF3E8FF, 0xFF3B2667); }

  [[nodiscard]] Argb success() const { return pick(0xFF16A34A, 0xFF22C55E); }
  [[nodiscard]] Argb successText() const { return pick(0xFF166534, 0xFF22C55E); }
  [[nodiscard]] Argb warning() const { return pick(0xFFD97706, 0xFFF59E0B); }
  [[nodiscard]] Argb warningText() const { return pick(0xFF92520B, 0xFFF59E0B); }
  [[nodiscard]] Argb error() const { return pick(0xFFDC2626, 0xFFEF4444); }
  [[nodiscard]] Argb errorText() const { return pick(0xFFB91C1C, 0xFFFCA5A5); }
  [[nodiscard]] Argb info() const { return pick(0xFF2563EB, 0xFF3B82F6); }

  [[nodiscard]] Argb mediaGlyphStart() const { return pick(0xFF4FB6FF, 0xFF7DD3FC); }
  [[nodiscard]] Argb mediaGlyphEnd() const { return pick(0xFF1673E8, 0xFF60A5FA); }

  [[nodiscard]] Argb shadow() const;
  [[nodiscard]] Argb shadowLight() const;
  [[nodiscard]] ShadowList cardShadowLight() const;

  // 0xFF9DAAFF under a dark theme, else 0xFF173CFF.
  [[nodiscard]] static Argb accentInkOf(const ThemeData& theme);
  // The logo's indigo as six upper-case hexadecimal digits.
  [[nodiscard]] static std::string logoIndigoHex();

 private:
  [[nodiscard]] Argb pick(Argb light, Argb dark) const { return isDark_ ? dark : light; }

  bool isDark_;
};

}  // namespace quorvel
