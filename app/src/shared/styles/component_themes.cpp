#include "shared/styles/component_themes.h"

#include "shared/styles/theme_constants.h"

namespace quorvel {

BorderSide InputTheme::borderFor(const WidgetStates& states) const {
  if (states.error) {
    return states.focused ? focusedErrorBorder : errorBorder;
  }
  if (states.focused) {
    return focusedBorder;
  }
  if (states.disabled) {
    return border;
  }
  return enabledBorder;
}

std::optional<Argb> InputTheme::floatingLabelColor(const WidgetStates& states) const {
  if (!darkLabelColors) {
    return std::nullopt;
  }
  if (states.error) {
    return kDarkLabelError;
  }
  if (states.focused) {
    return kDarkAccentInk;
  }
  return kDarkLabelIdle;
}

TextStyle ChipTheme::labelStyle(const WidgetStates& states) const {
  Argb color = labelColor;
  if (states.disabled) {
    color = withOpacity(labelColor, kDisabledLabelOpacity);
  } else if (states.selected) {
    color = selectedColor;
  }
  return labelBase.withWeight(kChipLabelWeight).withColor(color);
}

Argb ChipTheme::borderFor(const WidgetStates& states) const {
  if (states.disabled) {
    return withOpacity(borderColor, kDisabledBorderOpacity);
  }
  return states.selected ? selectedColor : borderColor;
}

Argb SegmentedButtonTheme::backgroundFor(const WidgetStates& states) const {
  return states.selected ? selectedFill : kTransparent;
}

std::optional<Argb> SegmentedButtonTheme::foregroundFor(const WidgetStates& states) const {
  if (states.disabled) {
    return std::nullopt;
  }
  return states.selected ? selectedForeground : foreground;
}

Argb SegmentedButtonTheme::borderFor(const WidgetStates& states) const {
  return states.disabled ? withOpacity(outline, kDisabledBorderOpacity) : outline;
}

std::optional<Argb> ToggleTheme::markOf(std::optional<Argb> color, const WidgetStates& states) {
  if (color && states.selected && !states.disabled && !states.error) {
    return color;
  }
  return std::nullopt;
}

std::optional<Argb> ToggleTheme::overlayFor(const WidgetStates& states) const {
  if (!darkOverlay) {
    return std::nullopt;
  }
  if (states.pressed) {
    return withOpacity(kDarkAccentInk, kOverlayPressedOpacity);
  }
  if (states.focused) {
    return withOpacity(kDarkAccentInk, kOverlayFocusedOpacity);
  }
  if (states.hovered) {
    return withOpacity(kDarkAccentInk, kOverlayHoveredOpacity);
  }
  return std::nullopt;
}

}  // namespace quorvel
