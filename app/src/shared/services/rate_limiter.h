#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "core/async/scheduler.h"
#include "shared/utils/debug_trace.h"

namespace quorvel {

// Sliding-window limiter of weighted requests: at most `maxRequests` units within any window,
// where a request of weight n counts n units. Counts live only as long as the limiter. Used on
// one thread (the UI event loop): a check and the recording of an admitted request are one
// step, so two requests cannot both take the last unit.
class RateLimiter {
public:
    using Duration = Scheduler::Duration;
    using TimePoint = Scheduler::TimePoint;

    static constexpr std::chrono::seconds kDefaultWindow{60};

    // `clock` is borrowed and must outlive the limiter; only its now() is read. Throws
    // std::invalid_argument for a negative maximum or window.
    RateLimiter(const Scheduler& clock, int maxRequests, Duration window = kDefaultWindow,
                DebugTraceSink trace = debugTraceSink());

    // Admits a request of `weight` units when they still fit in the window, and records it.
    // A weight of 0 or less is admitted without recording anything. A refusal records nothing
    // and writes the debug trace "Rate limit reached: <count>+<weight> > <max>".
    bool allowWeightedRequest(int weight);
    // Units still admitted in the current window, 0 to maxRequests.
    int remainingRequests();
    // While the window is full: the time until its oldest unit leaves it. Nothing while units
    // remain, or when the window is already clear.
    std::optional<Duration> timeUntilNextRequest();

    int maxRequests() const { return maxRequests_; }
    Duration window() const { return window_; }

private:
    // Units admitted at one moment; they leave the window together.
    struct Admitted {
        TimePoint at;
        int units;
    };

    // Drops what was admitted strictly before now minus the window; a unit exactly one window
    // old still counts.
    void cleanupOldTimestamps();

    const Scheduler& clock_;
    int maxRequests_;
    Duration window_;
    DebugTraceSink trace_;
    std::deque<Admitted> admitted_;
    int unitCount_ = 0;
};

}  // namespace quorvel
