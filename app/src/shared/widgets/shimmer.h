#pragma once

#include <chrono>

#include "shared/styles/argb.h"
#include "shared/styles/brightness.h"

namespace quorvel::widgets {

// One left-to-right sweep of the light band; repeats without reversing.
inline constexpr std::chrono::milliseconds kShimmerPeriod{1500};

struct ShimmerColors {
  Argb base = 0;
  Argb highlight = 0;
};

// Dark mode keeps a light box on purpose: the placeholder reads as "loading" on a dark page.
[[nodiscard]] ShimmerColors shimmerColors(Brightness brightness);

// The standard ease-in-out curve (cubic Bézier 0.42, 0, 0.58, 1) at t in [0, 1].
[[nodiscard]] double easeInOut(double t);

// The eased animation value v for a time since the shimmer started.
[[nodiscard]] double shimmerValue(std::chrono::nanoseconds elapsed);

// Where the base-highlight-base gradient runs, in pixels of a box `width` wide: from alignment
// 2v - 1 to 2v, where alignment -1 is the left edge and 1 the right edge.
struct ShimmerSpan {
  double startX = 0;
  double endX = 0;
};
[[nodiscard]] ShimmerSpan shimmerSpan(double value, double width);

}  // namespace quorvel::widgets
