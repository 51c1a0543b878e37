#include "core/async/manual_scheduler.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel {

ManualScheduler::ManualScheduler(TimePoint start) : now_(start) {}

ManualScheduler::~ManualScheduler() {
    // Drain here, while post() still works: dropping a callback may post again.
    while (queue_.size() > 0) {
        queue_.takeAll().clear();
    }
}

void ManualScheduler::post(Callback callback) {
    if (!callback) {
        throw std::invalid_argument("ManualScheduler::post: empty callback");
    }
    queue_.push(now(), std::move(callback));
}

Scheduler::TimerId ManualScheduler::postDelayed(Duration delay, Callback callback) {
    if (!callback) {
        throw std::invalid_argument("ManualScheduler::postDelayed: empty callback");
    }
    const Duration clamped = delay < Duration::zero() ? Duration::zero() : delay;
    return queue_.push(now() + clamped, std::move(callback));
}

void ManualScheduler::cancel(TimerId id) {
    queue_.cancel(id);
}

Scheduler::TimePoint ManualScheduler::now() const {
    return now_.load();
}

std::size_t ManualScheduler::advance(Duration delta) {
    if (delta < Duration::zero()) {
        throw std::invalid_argument("ManualScheduler::advance: negative duration");
    }
    return runDueUpTo(now() + delta);
}

std::size_t ManualScheduler::advanceTo(TimePoint target) {
    if (target < now()) {
        throw std::invalid_argument("ManualScheduler::advanceTo: target lies in the past");
    }
    return runDueUpTo(target);
}

std::size_t ManualScheduler::runUntilIdle() {
    return runDueUpTo(now());
}

std::size_t ManualScheduler::runAll() {
    std::size_t ran = 0;
    while (const auto next = queue_.nextDue()) {
        // Never move backwards: an entry can only be earlier than now() if it was posted for now.
        const TimePoint target = *next < now() ? now() : *next;
        ran += runDueUpTo(target);
        if (ran > stepLimit_) {
            // A timer that re-arms itself forever would otherwise keep this loop going.
            throw std::runtime_error("ManualScheduler::runAll: callbacks keep re-posting (step limit " +
                                     std::to_string(stepLimit_) + " reached)");
        }
    }
    return ran;
}

std::size_t ManualScheduler::pendingCount() const {
    return queue_.size();
}

std::optional<Scheduler::TimePoint> ManualScheduler::nextDueTime() const {
    return queue_.nextDue();
}

void ManualScheduler::setStepLimit(std::size_t limit) {
    stepLimit_ = limit;
}

std::size_t ManualScheduler::runDueUpTo(TimePoint target) {
    std::size_t ran = 0;
    while (auto entry = queue_.popDue(target)) {
        if (++ran > stepLimit_) {
            throw std::runtime_error("ManualScheduler: callbacks keep re-posting (step limit " +
                                     std::to_string(stepLimit_) + " reached)");
        }
        if (entry->due > now()) {
            now_.store(entry->due);
        }
        entry->callback();
    }
    if (target > now()) {
        now_.store(target);
    }
    return ran;
}

}  // namespace quorvel
