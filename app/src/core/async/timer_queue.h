#pragma once

#include "core/async/scheduler.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

// Callbacks waiting for their due time, shared by the scheduler implementations.
// Ordered by due time and, among equal due times, by insertion (ids only grow, so they double
// as the FIFO sequence). Every member is thread-safe; callbacks are never run here.
class TimerQueue {
public:
    using TimePoint = Scheduler::TimePoint;
    using Callback = Scheduler::Callback;
    using TimerId = Scheduler::TimerId;

    struct Entry {
        TimePoint due;
        TimerId id = 0;
        Callback callback;
    };

    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;
    ~TimerQueue();

    // Returns the new entry's id (never 0).
    TimerId push(TimePoint due, Callback callback);
    // False when the id is unknown, already popped or already cancelled.
    bool cancel(TimerId id);
    // Removes and returns the earliest entry due at or before `limit`.
    std::optional<Entry> popDue(TimePoint limit);
    std::optional<TimePoint> nextDue() const;
    std::size_t size() const;
    // Removes every entry, for owners that shut down. Destroying the returned callbacks may
    // push new entries (a dropped Promise fails its future, which posts); callers loop until empty.
    std::vector<Callback> takeAll();

private:
    using Key = std::pair<TimePoint, TimerId>;

    mutable std::mutex mutex_;
    std::map<Key, Callback> entries_;
    std::unordered_map<TimerId, TimePoint> dueById_;
    TimerId nextId_ = 1;
};

}  // namespace quorvel
