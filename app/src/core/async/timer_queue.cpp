#include "core/async/timer_queue.h"

namespace quorvel {

TimerQueue::~TimerQueue() {
    // Destroying a callback can post again (see takeAll), so drain until nothing is left.
    while (size() > 0) {
        takeAll().clear();
    }
}

TimerQueue::TimerId TimerQueue::push(TimePoint due, Callback callback) {
    const std::lock_guard lock(mutex_);
    const TimerId id = nextId_++;
    entries_.emplace(Key{due, id}, std::move(callback));
    dueById_.emplace(id, due);
    return id;
}

bool TimerQueue::cancel(TimerId id) {
    Callback dropped;  // destroyed after the lock is released: its destructor may push
    {
        const std::lock_guard lock(mutex_);
        const auto found = dueById_.find(id);
        if (found == dueById_.end()) {
            return false;
        }
        const auto entry = entries_.find(Key{found->second, id});
        dropped = std::move(entry->second);
        entries_.erase(entry);
        dueById_.erase(found);
    }
    return true;
}

std::optional<TimerQueue::Entry> TimerQueue::popDue(TimePoint limit) {
    const std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.begin()->first.first > limit) {
        return std::nullopt;
    }
    auto node = entries_.extract(entries_.begin());
    dueById_.erase(node.key().second);
    return Entry{node.key().first, node.key().second, std::move(node.mapped())};
}

std::optional<TimerQueue::TimePoint> TimerQueue::nextDue() const {
    const std::lock_guard lock(mutex_);
    if (entries_.empty()) {
        return std::nullopt;
    }
    return entries_.begin()->first.first;
}

std::size_t TimerQueue::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<TimerQueue::Callback> TimerQueue::takeAll() {
    std::map<Key, Callback> taken;
    {
        const std::lock_guard lock(mutex_);
        taken.swap(entries_);
        dueById_.clear();
    }
    std::vector<Callback> callbacks;
    callbacks.reserve(taken.size());
    for (auto& [key, callback] : taken) {
        callbacks.push_back(std::move(callback));
    }
    return callbacks;
}

}  // namespace quorvel
