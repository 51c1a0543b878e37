#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quorvel::widgets {

// Below this many logical pixels in either direction a viewer is not laid out at all.
inline constexpr double kMinViewportSize = 96.0;
// An on-screen keyboard that leaves less height than this above it leaves "little room".
inline constexpr double kKeyboardRoomThreshold = 300.0;
// Form rows go side by side from this window width.
inline constexpr double kFormRowSideBySideWidth = 600.0;
inline constexpr double kFormRowGap = 16.0;

// Unbounded directions are passed as nullopt.
[[nodiscard]] bool minViewportShowsChild(std::optional<double> maxWidth, std::optional<double> maxHeight);

[[nodiscard]] bool keyboardLeavesLittleRoom(double windowHeight, double keyboardInset);

struct FormRowSlot {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Places form fields: side by side in equal shares, top-aligned, when the window is wide enough,
// else stacked at full width. Gaps sit only between neighbours. Heights are the fields' own.
[[nodiscard]] std::vector<FormRowSlot> layoutFormRow(double windowWidth, double availableWidth,
                                                     const std::vector<double>& fieldHeights);

}  // namespace quorvel::widgets
