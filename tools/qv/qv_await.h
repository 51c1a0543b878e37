#pragma once

#include <chrono>
#include <thread>

#include "core/async/future.h"
#include "core/async/manual_scheduler.h"

namespace qv {

// How often a waiting command lets the backend's timers run.
inline constexpr auto kTick = std::chrono::milliseconds(20);

// Runs the scheduler in step with the real clock until the future is ready; its value (or its
// failure, thrown).
template <class T>
decltype(auto) await(quorvel::ManualScheduler& scheduler, const quorvel::Future<T>& future) {
    scheduler.runUntilIdle();
    while (!future.isReady()) {
        std::this_thread::sleep_for(kTick);
        scheduler.advance(kTick);
    }
    return future.value();
}

}  // namespace qv
