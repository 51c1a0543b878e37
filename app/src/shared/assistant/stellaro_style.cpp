#include "shared/assistant/stellaro_style.h"

namespace quorvel::stellaro {

Argb iconFrameFill(Argb color, bool dark) { return withOpacity(color, dark ? 0.18 : 0.10); }
Argb iconFrameBorder(Argb color) { return withOpacity(color, 0.16); }
Argb pillFill(Argb color, bool dark) { return withOpacity(color, dark ? 0.16 : 0.08); }
Argb metricPillBorder(Argb color) { return withOpacity(color, 0.18); }
Argb statusBadgeBorder(Argb color) { return withOpacity(color, 0.16); }
Argb heroBorder(Argb accent) { return withOpacity(accent, 0.18); }
Argb surfaceCardBorder(Argb borderColor) { return withOpacity(borderColor, 0.22); }
Argb filterPillSelectedFill(Argb color, bool dark) { return withOpacity(color, dark ? 0.2 : 0.1); }
Argb filterPillSelectedOutline(Argb color) { return withOpacity(color, 0.36); }

}  // namespace quorvel::stellaro
