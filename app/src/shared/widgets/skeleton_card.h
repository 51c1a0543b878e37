#pragma once

#include "shared/styles/argb.h"
#include "shared/styles/brightness.h"

namespace quorvel::widgets {

inline constexpr double kSkeletonCardPadding = 16.0;
inline constexpr double kSkeletonCardRadius = 16.0;
inline constexpr double kSkeletonAvatarSize = 40.0;
inline constexpr double kSkeletonLineRadius = 8.0;
inline constexpr double kSkeletonLineHeight = 12.0;
inline constexpr double kSkeletonLineGap = 8.0;
inline constexpr double kSkeletonShortLineWidth = 180.0;
inline constexpr int kSkeletonMaxExtraLines = 2;

// Lines below the first row: each needs 20 pixels under the 40 of the first row, within the
// height left inside the padding and border (h - 34). Never more than two.
[[nodiscard]] int skeletonExtraLineCount(double cardHeight);

struct SkeletonCardColors {
  Argb fill = 0;
  Argb border = 0;
};
[[nodiscard]] SkeletonCardColors skeletonCardColors(Brightness brightness);

}  // namespace quorvel::widgets
