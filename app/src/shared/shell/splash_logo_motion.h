#pragma once

// The splash logo's entrance: it grows from 86 % to full size with a slight overshoot.

#include <chrono>

namespace quorvel::shell {

inline constexpr std::chrono::milliseconds kSplashLogoEntrance{700};
inline constexpr double kSplashLogoStartScale = 0.86;

// Scale of the logo tile `sinceShown` after the face appeared (ease-out-back, 1.0 at the end).
double splashLogoScale(std::chrono::milliseconds sinceShown);

}  // namespace quorvel::shell
