#pragma once

#include <optional>

#include "shared/styles/argb.h"
#include "shared/styles/brightness.h"

namespace quorvel {

// The colour roles of a theme. Roles that may be left unset fall back as documented on the
// accessors below.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  Argb primary = 0;
  Argb onPrimary = 0;
  Argb primaryContainer = 0;
  Argb onPrimaryContainer = 0;
  Argb secondary = 0;
  Argb onSecondary = 0;
  Argb secondaryContainer = 0;
  Argb onSecondaryContainer = 0;
  Argb tertiary = 0;
  Argb onTertiary = 0;
  Argb tertiaryContainer = 0;
  Argb onTertiaryContainer = 0;
  Argb error = 0;
  Argb onError = 0;
  std::optional<Argb> errorContainer;
  std::optional<Argb> onErrorContainer;
  Argb surface = 0;
  Argb onSurface = 0;
  std::optional<Argb> surfaceContainerLowest;
  std::optional<Argb> surfaceContainerLow;
  std::optional<Argb> surfaceContainer;
  std::optional<Argb> surfaceContainerHigh;
  std::optional<Argb> surfaceContainerHighest;
  std::optional<Argb> onSurfaceVariant;
  Argb outline = 0;
  Argb outlineVariant = 0;
  std::optional<Argb> surfaceTint;

  [[nodiscard]] Argb resolvedErrorContainer() const { return errorContainer.value_or(error); }
  [[nodiscard]] Argb resolvedOnErrorContainer() const {
    return onErrorContainer.value_or(onError);
  }
  [[nodiscard]] Argb resolvedSurfaceContainerLow() const {
    return surfaceContainerLow.value_or(surface);
  }
  [[nodiscard]] Argb resolvedSurfaceContainerHighest() const {
    return surfaceContainerHighest.value_or(surface);
  }
  [[nodiscard]] Argb resolvedOnSurfaceVariant() const {
    return onSurfaceVariant.value_or(onSurface);
  }
  [[nodiscard]] Argb resolvedSurfaceTint() const { return surfaceTint.value_or(primary); }

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

}  // namespace quorvel
