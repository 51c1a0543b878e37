#include "shared/widgets/small_view_styles.h"

namespace quorvel::widgets {

BetaTagColors betaTagColors(Brightness brightness) {
  return brightness == Brightness::dark ? BetaTagColors{0xFF06090E, 0xFF334155, 0xFFCBD5E1}
                                        : BetaTagColors{0xFFEDEFF3, 0xFFDCE1E8, 0xFF475569};
}

Argb stellaroCardFill(Brightness brightness) {
  return brightness == Brightness::dark ? kStellaroCardDarkFill : kWhite;
}

Argb stellaroCardBorder(Argb accent) { return withOpacity(accent, kStellaroCardBorderOpacity); }

StellaroHeaderFrameColors stellaroHeaderFrameColors(Argb accent, Brightness brightness) {
  const double fillOpacity = brightness == Brightness::dark ? 0.18 : 0.1;
  return {withOpacity(accent, fillOpacity), withOpacity(accent, kStellaroHeaderBorderOpacity)};
}

}  // namespace quorvel::widgets
