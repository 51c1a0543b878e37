#pragma once

// Test-only: a scheduler whose posted callbacks run only when the test says so.

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>

#include "core/async/scheduler.h"

namespace quorvel::channels::testing {

class FakeScheduler final : public Scheduler {
public:
    void post(Callback callback) override { queue_.push_back(std::move(callback)); }
    TimerId postDelayed(Duration, Callback) override { throw std::logic_error("channels never use timers"); }
    void cancel(TimerId) override {}
    TimePoint now() const override { return TimePoint{}; }

    std::size_t pendingCount() const { return queue_.size(); }

    // Runs the oldest callback; false when there was none.
    bool runOne() {
        if (queue_.empty()) {
            return false;
        }
        Callback callback = std::move(queue_.front());
        queue_.pop_front();
        callback();
        return true;
    }

    // Runs callbacks, including the ones they post, until none is left.
    std::size_t runUntilIdle() {
        std::size_t count = 0;
        while (runOne()) {
            ++count;
        }
        return count;
    }

private:
    std::deque<Callback> queue_;
};

}  // namespace quorvel::channels::testing
