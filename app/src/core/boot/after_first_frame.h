#pragma once

#include <chrono>
#include <functional>

#include "core/async/scheduler.h"

namespace quorvel::boot {

// The latest moment the deferred start-up waits for the first frame.
inline constexpr std::chrono::milliseconds kAfterFirstFrameLimit{1500};

// Registers a callback that runs once after the next frame has been drawn.
using PostFrameCallbackRegistrar = std::function<void(std::function<void()> callback)>;

// Runs `callback` exactly once: after the next drawn frame or after kAfterFirstFrameLimit,
// whichever comes first. The frame callback cancels the timer; a frame after the timer has
// fired runs nothing. The scheduler must outlive the timer.
void afterFirstFrame(Scheduler& scheduler, const PostFrameCallbackRegistrar& onNextFrame,
                     std::function<void()> callback);

}  // namespace quorvel::boot
