#include "shared/shell/splash_logo_motion.h"

#include <algorithm>

namespace quorvel::shell {
namespace {

// The usual back-easing overshoot constant.
constexpr double kBackOvershoot = 1.70158;

double easeOutBack(double t) {
    const double u = t - 1.0;
    return 1.0 + (kBackOvershoot + 1.0) * u * u * u + kBackOvershoot * u * u;
}

}  // namespace

double splashLogoScale(std::chrono::milliseconds sinceShown) {
    const double t = std::clamp(static_cast<double>(sinceShown.count()) / static_cast<double>(kSplashLogoEntrance.count()),
                                0.0, 1.0);
    return kSplashLogoStartScale + (1.0 - kSplashLogoStartScale) * easeOutBack(t);
}

}  // namespace quorvel::shell
