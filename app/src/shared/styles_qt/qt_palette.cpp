#include "shared/styles_qt/qt_palette.h"

#include "shared/styles/design_tokens.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel {
namespace {

constexpr double kDisabledTextOpacity = 0.38;

}  // namespace

std::vector<PaletteSource> paletteSources(const ThemeData& theme) {
  const DesignTokens tokens = DesignTokens::of(theme);
  const AppColors& colors = tokens.colors();
  const ColorScheme& scheme = theme.colorScheme;
  const Argb highlight =
      theme.textSelection ? theme.textSelection->selection : scheme.primary;
  const Argb highlightedText = theme.textSelection ? colors.textPrimary() : scheme.onPrimary;
  const Argb disabledText = withOpacity(scheme.onSurface, kDisabledTextOpacity);
  constexpr auto all = QPalette::All;
  constexpr auto disabled = QPalette::Disabled;
  return {
      {all, QPalette::Window, "scaffoldBackground", theme.scaffoldBackground},
      {all, QPalette::WindowText, "textPrimary", colors.textPrimary()},
      {all, QPalette::Base, "inputFill", theme.input.fill},
      {all, QPalette::AlternateBase, "surfaceContainerLow", tokens.surfaceContainerLow()},
      {all, QPalette::Text, "onSurface", scheme.onSurface},
      {all, QPalette::PlaceholderText, "textMuted", colors.textMuted()},
      {all, QPalette::Button, "surface", scheme.surface},
      {all, QPalette::ButtonText, "onSurface", scheme.onSurface},
      {all, QPalette::BrightText, "error", scheme.error},
      {all, QPalette::Highlight, "selection", highlight},
      {all, QPalette::HighlightedText, "onSelection", highlightedText},
      {all, QPalette::Link, "accentInk", AppColors::accentInkOf(theme)},
      {all, QPalette::LinkVisited, "accentInk", AppColors::accentInkOf(theme)},
      {all, QPalette::ToolTipBase, "slate800", colors.slate800()},
      {all, QPalette::ToolTipText, "background", colors.background()},
      {all, QPalette::Light, "surfaceContainerLowest",
       scheme.surfaceContainerLowest.value_or(scheme.surface)},
      {all, QPalette::Midlight, "outlineVariant", scheme.outlineVariant},
      {all, QPalette::Mid, "outline", scheme.outline},
      {all, QPalette::Dark, "onSurfaceVariant", tokens.onSurfaceVariant()},
      {all, QPalette::Shadow, "shadow", colors.shadow()},
      {disabled, QPalette::WindowText, "onSurface 0.38", disabledText},
      {disabled, QPalette::Text, "onSurface 0.38", disabledText},
      {disabled, QPalette::ButtonText, "onSurface 0.38", disabledText},
  };
}

QPalette buildPalette(const ThemeData& theme) {
  QPalette palette;
  for (const PaletteSource& source : paletteSources(theme)) {
    palette.setColor(source.group, source.role, toQColor(source.color));
  }
  return palette;
}

}  // namespace quorvel
