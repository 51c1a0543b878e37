#pragma once

#include <QString>

#include "shared/styles/theme_data.h"

namespace quorvel {

// The Qt style sheet of a theme: the component settings Qt widgets can show. Fields marked
// with the dynamic property error="true" take the error borders. Qt draws whole-pixel
// borders, so fractional widths are rounded up.
[[nodiscard]] QString buildStyleSheet(const ThemeData& theme);

}  // namespace quorvel
