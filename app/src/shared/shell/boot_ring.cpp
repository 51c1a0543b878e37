#include "shared/shell/boot_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::shell {
namespace {

// The dots trail each other by this fraction of a period.
constexpr double kTrail = 0.075;
// Stretching each dot's phase makes it rest at the top for the last part of the period.
constexpr double kPhaseStretch = 1.15;
constexpr double kOrbitInset = 4.0;

double easeInOutSine(double t) { return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0; }

}  // namespace

std::array<BootRingDot, kBootRingDotCount> bootRingDots(double value, double width, double height) {
    const double side = std::min(width, height);
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double orbit = side / 2.0 - kOrbitInset;
    std::array<BootRingDot, kBootRingDotCount> dots{};
    for (int i = 0; i < kBootRingDotCount; ++i) {
        double phase = std::fmod(value - kTrail * i, 1.0);
        if (phase < 0.0) {
            phase += 1.0;
        }
        const double t = std::clamp(phase * kPhaseStretch, 0.0, 1.0);
        const double angle = easeInOutSine(t) * 2.0 * std::numbers::pi - std::numbers::pi / 2.0;
        auto& dot = dots[static_cast<std::size_t>(i)];
        dot.opacity = std::sin(t * std::numbers::pi) * 0.75 + 0.25;
        dot.x = cx + orbit * std::cos(angle);
        dot.y = cy + orbit * std::sin(angle);
    }
    return dots;
}

}  // namespace quorvel::shell
