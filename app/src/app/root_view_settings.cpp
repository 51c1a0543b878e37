#include "app/root_view_settings.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app {

double clampTextScale(std::optional<double> platformScale) {
    if (!platformScale || !std::isfinite(*platformScale)) {
        return 1.0;
    }
    return std::clamp(*platformScale, kMinTextScale, kMaxTextScale);
}

}  // namespace quorvel::app
