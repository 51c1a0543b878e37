#pragma once

// Lets one frame reach the screen before work that blocks the UI thread for a while, so that a
// progress indicator put up just before is actually seen.

#include <functional>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::shell {

// Asks the UI to paint a frame now and calls `frameEnded` once that frame has been drawn.
using FrameRequest = std::function<void(std::function<void()> frameEnded)>;

// Completes one event-loop turn after a complete frame, even when no frame was pending.
Future<void> letFramePaint(Scheduler& scheduler, const FrameRequest& requestFrame);

}  // namespace quorvel::shell
