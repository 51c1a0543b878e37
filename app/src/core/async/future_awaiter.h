#pragma once

#include "core/async/future.h"

#include <coroutine>
#include <type_traits>
#include <utility>

namespace quorvel {

// `co_await future` inside a coroutine: suspends, and resumes from a scheduler callback once
// the future completes (also when it already has: never synchronously). Yields a copy of the
// value, or throws the future's failure.
template <class T>
auto operator co_await(Future<T> future) {
    struct Awaiter {
        Future<T> future;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const {
            future.onComplete([handle](const Outcome<T>& /*outcome*/) { handle.resume(); });
        }
        T await_resume() const {
            if constexpr (std::is_void_v<T>) {
                future.value();
            } else {
                return future.value();
            }
        }
    };
    return Awaiter{std::move(future)};
}

}  // namespace quorvel
