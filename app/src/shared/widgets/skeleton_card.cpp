#include "shared/widgets/skeleton_card.h"

namespace quorvel::widgets {
namespace {
// Padding on both sides plus the 1-pixel border on both sides.
constexpr double kInsideInset = 2 * kSkeletonCardPadding + 2.0;
constexpr double kFirstRowHeight = 40.0;
constexpr double kExtraLineNeed = kSkeletonLineGap + kSkeletonLineHeight;
}  // namespace

int skeletonExtraLineCount(double cardHeight) {
  const double inside = cardHeight - kInsideInset;
  int lines = 0;
  while (lines < kSkeletonMaxExtraLines && kFirstRowHeight + kExtraLineNeed * (lines + 1) <= inside) {
    ++lines;
  }
  return lines;
}

SkeletonCardColors skeletonCardColors(Brightness brightness) {
  return brightness == Brightness::dark ? SkeletonCardColors{0xFF1E293B, 0xFF334155}
                                        : SkeletonCardColors{kWhite, 0xFFE2E8F0};
}

}  // namespace quorvel::widgets
