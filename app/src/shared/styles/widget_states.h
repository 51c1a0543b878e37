#pragma once

namespace quorvel {

// The interaction states a state-dependent theme rule looks at.
struct WidgetStates {
  bool selected = false;
  bool disabled = false;
  bool error = false;
  bool focused = false;
  bool hovered = false;
  bool pressed = false;
};

}  // namespace quorvel
