#pragma once

#include "core/async/delay.h"
#include "core/async/future.h"
#include "core/async/future_awaiter.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quorvel {

template <class T = void>
class Task;

namespace detail {

template <class T>
class TaskPromiseBase {
public:
    std::suspend_always initial_suspend() const noexcept { return {}; }

    // Hands the outcome over: to the awaiting task, or (started with start()) to the Future.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) const noexcept {
            TaskPromiseBase& self = handle.promise();
            if (self.continuation_) {
                return self.continuation_;  // the awaiting task reads the outcome, then frees us
            }
            // Nobody owns a started frame but the frame itself.
            Promise<T> promise = std::move(*self.detached_);
            Outcome<T> outcome = std::move(*self.outcome_);
            handle.destroy();
            promise.tryComplete(std::move(outcome));
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept { outcome_.emplace(Err(std::current_exception())); }

    std::coroutine_handle<> continuation_;
    std::optional<Outcome<T>> outcome_;
    std::optional<Promise<T>> detached_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object() noexcept;

    template <class U>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value) {
        this->outcome_.emplace(Ok<T>(std::forward<U>(value)));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object() noexcept;

    void return_void() { outcome_.emplace(Ok()); }
};

}  // namespace detail

// A C++20 coroutine returning T (or nothing), started lazily: nothing runs until the task is
// started with start(scheduler) or awaited by another coroutine.
//
//   Task<int> answer(Scheduler& s) { co_await delay(s, 1s); co_return 42; }
//   Future<int> f = answer(scheduler).start(scheduler);
//
// Inside, `co_await` works on Future<U> (resumes from a scheduler callback when it completes),
// on Task<U> (runs it and resumes when it finishes) and on delay(scheduler, d). Exceptions
// propagate to the awaiting coroutine, or fail the Future returned by start().
//
// The task itself needs no scheduler: futures resume on their own scheduler, delays on the one
// given to them, and start() completes its Future on the one it is given. So the scheduler is
// always explicit; there is no "current scheduler".
//
// Lifetime: a coroutine's parameters are copied into its frame, but references and lambda
// captures are not; a coroutine lambda must not outlive its captures. A started task that is
// still suspended when its scheduler is destroyed is never resumed and its frame is not freed.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    // Runs the body now, up to its first suspension, and hands back its result as a Future
    // completed through `scheduler`. The coroutine then owns itself until it finishes.
    Future<T> start(Scheduler& scheduler) && {
        if (!handle_) {
            throw std::logic_error("Task::start on an empty task");
        }
        Handle handle = std::exchange(handle_, {});
        Promise<T> promise(scheduler);
        Future<T> future = promise.future();
        handle.promise().detached_.emplace(std::move(promise));
        handle.resume();
        return future;
    }

    auto operator co_await() && {
        struct Awaiter {
            Handle child;

            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) const noexcept {
                child.promise().continuation_ = parent;
                return child;
            }
            T await_resume() const {
                Outcome<T>& outcome = *child.promise().outcome_;
                if (!outcome.ok()) {
                    std::rethrow_exception(outcome.failure());
                }
                if constexpr (!std::is_void_v<T>) {
                    return std::move(outcome).value();
                }
            }
        };
        if (!handle_) {
            throw std::logic_error("co_await on an empty task");
        }
        return Awaiter{handle_};
    }

private:
    friend class detail::TaskPromise<T>;

    explicit Task(Handle handle) noexcept : handle_(handle) {}

    void reset() noexcept {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

}  // namespace detail
}  // namespace quorvel
