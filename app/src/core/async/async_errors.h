#pragma once

#include "core/async/scheduler.h"

#include <stdexcept>

namespace quorvel {

// The Promise behind a future was destroyed before it was completed.
class BrokenPromise : public std::logic_error {
public:
    BrokenPromise();
};

// A future did not complete within its time-out (Future::timeoutOrFail).
class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(Scheduler::Duration after);
    Scheduler::Duration after() const noexcept { return after_; }

private:
    Scheduler::Duration after_;
};

}  // namespace quorvel
