#include "shared/services/rate_limiter.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel {

RateLimiter::RateLimiter(const Scheduler& clock, int maxRequests, Duration window, DebugTraceSink trace)
    : clock_(clock), maxRequests_(maxRequests), window_(window), trace_(std::move(trace)) {
    if (maxRequests < 0) {
        throw std::invalid_argument("RateLimiter: maxRequests must not be negative");
    }
    if (window < Duration::zero()) {
        throw std::invalid_argument("RateLimiter: window must not be negative");
    }
}

void RateLimiter::cleanupOldTimestamps() {
    const TimePoint cutoff = clock_.now() - window_;
    while (!admitted_.empty() && admitted_.front().at < cutoff) {
        unitCount_ -= admitted_.front().units;
        admitted_.pop_front();
    }
}

bool RateLimiter::allowWeightedRequest(int weight) {
    if (weight <= 0) {
        return true;
    }
    cleanupOldTimestamps();
    if (static_cast<long long>(unitCount_) + weight > maxRequests_) {
        if (trace_) {
            trace_("Rate limit reached: " + std::to_string(unitCount_) + "+" + std::to_string(weight) + " > " +
                   std::to_string(maxRequests_));
        }
        return false;
    }
    admitted_.push_back(Admitted{clock_.now(), weight});
    unitCount_ += weight;
    return true;
}

int RateLimiter::remainingRequests() {
    cleanupOldTimestamps();
    return std::clamp(maxRequests_ - unitCount_, 0, maxRequests_);
}

std::optional<RateLimiter::Duration> RateLimiter::timeUntilNextRequest() {
    cleanupOldTimestamps();
    if (unitCount_ == 0 || unitCount_ < maxRequests_) {
        return std::nullopt;
    }
    const TimePoint frees = admitted_.front().at + window_;
    const TimePoint now = clock_.now();
    if (frees > now) {
        return frees - now;
    }
    return std::nullopt;
}

}  // namespace quorvel
