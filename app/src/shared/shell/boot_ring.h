#pragma once

// Where the five dots of the boot splash's ring sit for one value of its animation.

#include <array>

namespace quorvel::shell {

inline constexpr int kBootRingDotCount = 5;
inline constexpr double kBootRingDotRadius = 3.2;
// Side of the square the splash face gives the ring.
inline constexpr double kBootRingSide = 44.0;

struct BootRingDot {
    double x = 0;
    double y = 0;
    double opacity = 0;  // 0.25 at rest at the top, 1.0 half-way round
};

// `value` is the animation value (0..1, repeating); the ring is centred in width x height.
std::array<BootRingDot, kBootRingDotCount> bootRingDots(double value, double width, double height);

}  // namespace quorvel::shell
