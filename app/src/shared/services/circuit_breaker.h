#pragma once

#include <chrono>
#include <optional>

#include "core/async/scheduler.h"

namespace quorvel {

enum class CircuitState {
    // Calls pass.
    closed,
    // Calls are refused.
    open,
    // Calls pass on trial until an outcome is recorded.
    halfOpen,
};

// Stops calls to a failing service after repeated failures and lets them through again after a
// pause. The owner asks isAllowed() before a call, makes the call only when allowed, then
// records exactly one outcome. Used on one thread; nothing is persisted.
//
// closed --(failureThreshold failures without a success)--> open
// open --(first isAllowed() at least resetTimeout after the latest failure)--> halfOpen
// halfOpen --success--> closed; halfOpen --failure--> open (the count was never reset)
class CircuitBreaker {
public:
    using Duration = Scheduler::Duration;
    using TimePoint = Scheduler::TimePoint;

    static constexpr int kDefaultFailureThreshold = 3;
    static constexpr std::chrono::seconds kDefaultResetTimeout{30};

    // `clock` is borrowed and must outlive the breaker; only its now() is read.
    explicit CircuitBreaker(const Scheduler& clock, int failureThreshold = kDefaultFailureThreshold,
                            Duration resetTimeout = kDefaultResetTimeout);

    // Whether a call may be made now; moves an open breaker whose pause is over to halfOpen.
    bool isAllowed();
    void recordFailure();
    // Closes the breaker and forgets every failure.
    void recordSuccess();

    CircuitState state() const { return state_; }
    int failureCount() const { return failureCount_; }
    std::optional<TimePoint> lastFailureTime() const { return lastFailureTime_; }

private:
    const Scheduler& clock_;
    int failureThreshold_;
    Duration resetTimeout_;
    CircuitState state_ = CircuitState::closed;
    int failureCount_ = 0;
    std::optional<TimePoint> lastFailureTime_;
};

}  // namespace quorvel
