#include "shared/widgets/small_layout_rules.h"

#include <algorithm>

namespace quorvel::widgets {

bool minViewportShowsChild(std::optional<double> maxWidth, std::optional<double> maxHeight) {
  const auto fits = [](std::optional<double> extent) { return !extent || *extent >= kMinViewportSize; };
  return fits(maxWidth) && fits(maxHeight);
}

bool keyboardLeavesLittleRoom(double windowHeight, double keyboardInset) {
  return keyboardInset > 0 && windowHeight - keyboardInset < kKeyboardRoomThreshold;
}

std::vector<FormRowSlot> layoutFormRow(double windowWidth, double availableWidth,
                                       const std::vector<double>& fieldHeights) {
  std::vector<FormRowSlot> slots;
  slots.reserve(fieldHeights.size());
  if (fieldHeights.empty()) {
    return slots;
  }
  if (windowWidth >= kFormRowSideBySideWidth) {
    const auto count = static_cast<double>(fieldHeights.size());
    const double share = std::max(0.0, (availableWidth - kFormRowGap * (count - 1)) / count);
    double x = 0;
    for (const double height : fieldHeights) {
      slots.push_back({x, 0, share, height});
      x += share + kFormRowGap;
    }
  } else {
    double y = 0;
    for (const double height : fieldHeights) {
      slots.push_back({0, y, availableWidth, height});
      y += height + kFormRowGap;
    }
  }
  return slots;
}

}  // namespace quorvel::widgets
