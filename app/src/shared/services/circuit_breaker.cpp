#include "shared/services/circuit_breaker.h"

namespace quorvel {

CircuitBreaker::CircuitBreaker(const Scheduler& clock, int failureThreshold, Duration resetTimeout)
    : clock_(clock), failureThreshold_(failureThreshold), resetTimeout_(resetTimeout) {}

bool CircuitBreaker::isAllowed() {
    if (state_ != CircuitState::open) {
        return true;
    }
    if (!lastFailureTime_) {
        return false;
    }
    if (clock_.now() - *lastFailureTime_ >= resetTimeout_) {
        state_ = CircuitState::halfOpen;
        return true;
    }
    return false;
}

void CircuitBreaker::recordFailure() {
    ++failureCount_;
    lastFailureTime_ = clock_.now();
    if (failureCount_ >= failureThreshold_) {
        state_ = CircuitState::open;
    }
}

void CircuitBreaker::recordSuccess() {
    failureCount_ = 0;
    state_ = CircuitState::closed;
}

}  // namespace quorvel
