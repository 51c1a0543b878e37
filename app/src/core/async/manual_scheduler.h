#pragma once

#include "core/async/scheduler.h"
#include "core/async/timer_queue.h"

#include <atomic>
#include <cstddef>
#include <optional>

namespace quorvel {

// Virtual-time scheduler for tests. Time starts at a fixed point and moves only when the test
// calls advance()/advanceTo()/runAll(); callbacks run only inside those calls (and
// runUntilIdle()), on the calling thread, in due order, FIFO among equal due times. Callbacks
// posted by callbacks run in the same call when they fall due inside its window.
//
// post()/postDelayed()/cancel() are thread-safe. An exception thrown by a callback propagates
// out of the run call; time then stays at that callback's due time.
class ManualScheduler final : public Scheduler {
public:
    // Arbitrary but fixed, so that nothing depends on the real clock.
    static constexpr TimePoint kStartTime{std::chrono::hours{1}};
    // Callbacks one run call may execute before it gives up: a callback that keeps re-posting
    // itself for "now" would otherwise never let the call return.
    static constexpr std::size_t kDefaultStepLimit = 1'000'000;

    explicit ManualScheduler(TimePoint start = kStartTime);
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;
    // Pending callbacks are dropped without running.
    ~ManualScheduler() override;

    void post(Callback callback) override;
    TimerId postDelayed(Duration delay, Callback callback) override;
    void cancel(TimerId id) override;
    TimePoint now() const override;

    // Each returns how many callbacks ran; each throws std::runtime_error past the step limit.
    // Moves time forward by `delta` (>= 0, else std::invalid_argument).
    std::size_t advance(Duration delta);
    // Moves time to `target` (not before now(), else std::invalid_argument).
    std::size_t advanceTo(TimePoint target);
    // Runs everything due now, including what those callbacks post for now; time stands still.
    std::size_t runUntilIdle();
    // Jumps from timer to timer until nothing is pending.
    std::size_t runAll();

    std::size_t pendingCount() const;
    std::optional<TimePoint> nextDueTime() const;
    void setStepLimit(std::size_t limit);

private:
    std::size_t runDueUpTo(TimePoint target);

    TimerQueue queue_;
    std::atomic<TimePoint> now_;
    std::size_t stepLimit_ = kDefaultStepLimit;
};

}  // namespace quorvel
