#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "core/async/future.h"

namespace quorvel::feedback {

// Long enough for a dialog's closing animation to stop using its controllers.
inline constexpr Scheduler::Duration kDialogDisposeDelay = std::chrono::milliseconds(400);

// Completes at the end of the next drawn frame.
using FrameEndWaiter = std::function<Future<void>()>;

// Disposes the controllers of a closed dialog once nothing draws them any more: waits
// kDialogDisposeDelay, then the end of the next frame, then runs each disposer in list order.
// The list is copied on entry, so later changes to the caller's list do not count.
Future<void> disposeAfterDialog(Scheduler& scheduler, std::vector<std::function<void()>> disposers,
                                FrameEndWaiter nextFrameEnd);

}  // namespace quorvel::feedback
