#include "shared/widgets/shimmer.h"

#include <algorithm>
#include <cmath>

namespace quorvel::widgets {
namespace {

constexpr double kX1 = 0.42;
constexpr double kX2 = 0.58;
constexpr double kY1 = 0.0;
constexpr double kY2 = 1.0;

double bezier(double a, double b, double s) {
  const double u = 1.0 - s;
  return 3.0 * a * u * u * s + 3.0 * b * u * s * s + s * s * s;
}

}  // namespace

ShimmerColors shimmerColors(Brightness brightness) {
  return brightness == Brightness::dark ? ShimmerColors{0xFFF8FAFC, 0xFFF1F5F9} : ShimmerColors{0xFFE2E8F0, 0xFFF1F5F9};
}

double easeInOut(double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Solve x(s) = t by bisection; x is monotonic for these control points.
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < 50; ++i) {
    const double mid = (lo + hi) / 2.0;
    if (bezier(kX1, kX2, mid) < t) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return bezier(kY1, kY2, (lo + hi) / 2.0);
}

double shimmerValue(std::chrono::nanoseconds elapsed) {
  const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(kShimmerPeriod).count();
  auto phase = elapsed.count() % period;
  if (phase < 0) {
    phase += period;
  }
  return easeInOut(static_cast<double>(phase) / static_cast<double>(period));
}

ShimmerSpan shimmerSpan(double value, double width) {
  const auto toX = [width](double alignment) { return (alignment + 1.0) / 2.0 * width; };
  return {toX(2.0 * value - 1.0), toX(2.0 * value)};
}

}  // namespace quorvel::widgets
