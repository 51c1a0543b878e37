#pragma once

#include <vector>

#include "shared/styles/argb.h"

namespace quorvel {

// Corner or centre of a box, -1..1 on each axis (top-left is (-1, -1)).
struct Alignment {
  double x = 0;
  double y = 0;
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

inline constexpr Alignment kTopLeft{-1, -1};
inline constexpr Alignment kBottomRight{1, 1};

struct LinearGradient {
  Alignment begin = kTopLeft;
  Alignment end = kBottomRight;
  std::vector<Argb> colors;
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// A box decoration; only the gradient is used so far.
struct BoxDecoration {
  LinearGradient gradient;
  friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};

}  // namespace quorvel
