#pragma once

#include "core/async/result.h"
#include "core/async/scheduler.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

// What a future ends with: its value or the exception it failed with.
template <class T>
using Outcome = Result<T, std::exception_ptr>;

namespace detail {

// Stand-in for "no value" where a type is needed (Promise<void>::setValue has no argument).
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

template <class T>
using ValueParam = std::conditional_t<std::is_void_v<T>, Unit, T>;

// Shared by a Promise and its Futures. Completion may happen on any thread; listeners are
// always posted to the scheduler, never run inside complete() or subscribe(). Once set, the
// outcome never changes, so listeners read it without locking.
template <class T>
class FutureState : public std::enable_shared_from_this<FutureState<T>> {
public:
    using Listener = std::function<void(const Outcome<T>&)>;

    explicit FutureState(Scheduler& scheduler) : scheduler_(scheduler) {}

    Scheduler& scheduler() const noexcept { return scheduler_; }

    // False when an outcome was already stored.
    bool complete(Outcome<T> outcome) {
        std::vector<Listener> listeners;
        {
            const std::lock_guard lock(mutex_);
            if (outcome_.has_value()) {
                return false;
            }
            outcome_.emplace(std::move(outcome));
            listeners.swap(listeners_);
        }
        for (auto& listener : listeners) {
            postListener(std::move(listener));
        }
        return true;
    }

    void subscribe(Listener listener) {
        {
            const std::lock_guard lock(mutex_);
            if (!outcome_.has_value()) {
                listeners_.push_back(std::move(listener));
                return;
            }
        }
        postListener(std::move(listener));
    }

    // Null until completed.
    const Outcome<T>* outcome() const {
        const std::lock_guard lock(mutex_);
        return outcome_.has_value() ? &*outcome_ : nullptr;
    }

private:
    void postListener(Listener listener) {
        scheduler_.post([self = this->shared_from_this(), listener = std::move(listener)] {
            listener(*self->outcome_);
        });
    }

    Scheduler& scheduler_;
    mutable std::mutex mutex_;
    std::optional<Outcome<T>> outcome_;
    std::vector<Listener> listeners_;
};

}  // namespace detail
}  // namespace quorvel
