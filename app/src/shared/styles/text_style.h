#pragma once

#include <optional>
#include <string>

#include "shared/styles/argb.h"

namespace quorvel {

// A text style as plain values; unset fields take the toolkit's default.
struct TextStyle {
  std::string family;
  std::optional<double> size;         // logical pixels
  std::optional<int> weight;          // 100..900
  std::optional<double> height;       // multiple of the size
  std::optional<double> letterSpacing;  // logical pixels
  std::optional<Argb> color;

  [[nodiscard]] TextStyle withSize(double newSize) const;
  [[nodiscard]] TextStyle withWeight(int newWeight) const;
  [[nodiscard]] TextStyle withColor(Argb newColor) const;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace quorvel
