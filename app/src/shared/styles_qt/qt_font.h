#pragma once

#include <QFont>

#include "shared/styles/text_style.h"

namespace quorvel {

// Family, pixel size, weight and letter spacing of a text style. Qt fonts carry no line height
// or colour; callers take those from the style itself.
[[nodiscard]] QFont toQFont(const TextStyle& style);

}  // namespace quorvel
