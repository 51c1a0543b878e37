#pragma once

#include "core/async/scheduler.h"

#include <coroutine>

namespace quorvel {

// `co_await delay(scheduler, 200ms)`: resumes from a timer on `scheduler` after `duration`
// (a zero or negative duration still goes through the scheduler once).
class DelayAwaiter {
public:
    DelayAwaiter(Scheduler& scheduler, Scheduler::Duration duration) : scheduler_(scheduler), duration_(duration) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        scheduler_.postDelayed(duration_, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Scheduler& scheduler_;
    Scheduler::Duration duration_;
};

inline DelayAwaiter delay(Scheduler& scheduler, Scheduler::Duration duration) {
    return DelayAwaiter(scheduler, duration);
}

}  // namespace quorvel
