#pragma once

#include <optional>

#include "shared/styles/argb.h"
#include "shared/styles/text_style.h"
#include "shared/styles/widget_states.h"

namespace quorvel {

// A surface with a colour, an elevation and a corner radius (cards, dialogs, menus, sheets).
struct SurfaceTheme {
  Argb color = kWhite;
  double elevation = 0;
  double radius = 0;
  bool bottomCornersSquare = false;
  friend bool operator==(const SurfaceTheme&, const SurfaceTheme&) = default;
};

// A border side; no colour means the border is not drawn.
struct BorderSide {
  std::optional<Argb> color;
  double width = 0;
  friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

struct InputTheme {
  Argb fill = kWhite;
  double contentPadding = 0;
  double radius = 0;
  BorderSide border;
  BorderSide enabledBorder;
  BorderSide focusedBorder;
  BorderSide errorBorder;
  BorderSide focusedErrorBorder;
  bool darkLabelColors = false;

  // The border for a field in the given states.
  [[nodiscard]] BorderSide borderFor(const WidgetStates& states) const;
  // The floating label colour; empty means the toolkit default.
  [[nodiscard]] std::optional<Argb> floatingLabelColor(const WidgetStates& states) const;
};

struct ButtonTheme {
  double paddingHorizontal = 0;
  double paddingVertical = 0;
  double radius = 0;
  TextStyle label;
  std::optional<Argb> foreground;  // empty: the toolkit default
};

// Chip colours from selected colour, label colour, border colour and selected fill.
struct ChipTheme {
  Argb selectedColor = 0;
  Argb labelColor = 0;
  Argb borderColor = 0;
  Argb selectedFill = 0;
  TextStyle labelBase;
  double radius = 0;

  [[nodiscard]] TextStyle labelStyle(const WidgetStates& states) const;
  [[nodiscard]] Argb borderFor(const WidgetStates& states) const;
};

struct SegmentedButtonTheme {
  Argb selectedForeground = 0;
  Argb foreground = 0;
  Argb outline = 0;
  Argb selectedFill = 0;
  double radius = 0;

  [[nodiscard]] Argb backgroundFor(const WidgetStates& states) const;
  // Empty means the toolkit default (disabled).
  [[nodiscard]] std::optional<Argb> foregroundFor(const WidgetStates& states) const;
  [[nodiscard]] Argb borderFor(const WidgetStates& states) const;
};

struct SliderTheme {
  std::optional<Argb> activeTrack;
  std::optional<Argb> inactiveTrack;
  std::optional<Argb> thumb;
  std::optional<Argb> valueIndicator;
  std::optional<Argb> activeTickMark;
  std::optional<Argb> inactiveTickMark;
  std::optional<Argb> overlay;
  std::optional<TextStyle> valueIndicatorText;
};

struct TextSelectionTheme {
  Argb cursor = 0;
  Argb selectionHandle = 0;
  Argb selection = 0;
};

// A state-dependent colour of the dark toggle controls (check box, radio, switch, tab bar).
struct ToggleTheme {
  std::optional<Argb> fillMark;   // "mark of": used when selected, enabled and not in error
  std::optional<Argb> checkMark;  // the check glyph / switch thumb
  std::optional<Argb> trackMark;  // switch track
  bool darkOverlay = false;

  [[nodiscard]] static std::optional<Argb> markOf(std::optional<Argb> color,
                                                  const WidgetStates& states);
  [[nodiscard]] std::optional<Argb> overlayFor(const WidgetStates& states) const;
};

struct TabBarTheme {
  Argb indicator = 0;
  Argb label = 0;
};

}  // namespace quorvel
