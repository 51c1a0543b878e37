#pragma once

#include <QColor>
#include <QString>

#include "shared/styles/argb.h"

namespace quorvel {

[[nodiscard]] QColor toQColor(Argb color);

// A colour as a style sheet writes it: "#rrggbb" when opaque, else "rgba(r, g, b, a)".
[[nodiscard]] QString cssColor(Argb color);

}  // namespace quorvel
