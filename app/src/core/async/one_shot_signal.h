#pragma once

#include "core/async/future.h"

#include <type_traits>
#include <utility>

namespace quorvel {

// An event that happens at most once ("initialised", "first frame shown"). Listeners run as
// posted scheduler callbacks with the value; a listener added after the signal fired still
// runs (posted) with the stored value. A signal destroyed without firing fails future() with
// BrokenPromise and never calls its listeners. Use on the scheduler's thread.
template <class T = void>
class OneShotSignal {
public:
    explicit OneShotSignal(Scheduler& scheduler) : promise_(scheduler), future_(promise_.future()) {}

    // False (and ignored) when the signal already fired.
    bool fire(detail::ValueParam<T> value)
        requires(!std::is_void_v<T>)
    {
        return promise_.trySetValue(std::move(value));
    }
    bool fire()
        requires(std::is_void_v<T>)
    {
        return promise_.trySetValue();
    }

    bool hasFired() const { return promise_.isCompleted(); }

    // fn(const T&), or fn() for void.
    template <class F>
    void listen(F&& fn) const {
        future_.onComplete([call = detail::sharedCallable(std::forward<F>(fn))](const Outcome<T>& outcome) {
            if (outcome.ok()) {
                detail::invokeWithValue<T>(call, outcome);
            }
        });
    }

    Future<T> future() const { return future_; }

private:
    Promise<T> promise_;
    Future<T> future_;
};

}  // namespace quorvel
