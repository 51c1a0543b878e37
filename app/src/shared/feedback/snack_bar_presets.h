#pragma once

#include <string>

#include "shared/feedback/snack_bar_host.h"
#include "shared/styles/color_scheme.h"

namespace quorvel::feedback {

inline constexpr Argb kSuccessFill = 0xFF15803D;
inline constexpr Scheduler::Duration kShortSnackBarDuration = 3s;

// A snack bar ready for SnackBarHost::show: content and options together.
struct SnackBarRequest {
    SnackBarContent content;
    SnackBarOptions options;
};

// The three preset forms; `message` is English UI text, translated at display time.
SnackBarRequest errorSnackBar(std::string message, const ColorScheme& scheme,
                              Scheduler::Duration duration = kDefaultSnackBarDuration);
SnackBarRequest successSnackBar(std::string message);
SnackBarRequest infoSnackBar(std::string message, const ColorScheme& scheme);

}  // namespace quorvel::feedback
