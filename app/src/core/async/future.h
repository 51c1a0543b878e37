#pragma once

#include "core/async/async_errors.h"
#include "core/async/detail/future_state.h"
#include "core/async/detail/shared_callable.h"
#include "core/async/result.h"
#include "core/async/scheduler.h"

#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quorvel {

template <class T>
class Future;
template <class T>
class Promise;

namespace detail {

template <class R>
struct FutureTraits {
    static constexpr bool isFuture = false;
    using Value = R;
};
template <class U>
struct FutureTraits<Future<U>> {
    static constexpr bool isFuture = true;
    using Value = U;
};

// What a continuation returns when handed the value of a Future<T> (nothing for void).
template <class T, class Fn>
struct ContinuationResult {
    using type = std::invoke_result_t<Fn&, const T&>;
};
template <class Fn>
struct ContinuationResult<void, Fn> {
    using type = std::invoke_result_t<Fn&>;
};

template <class T, class Call>
decltype(auto) invokeWithValue(Call& call, const Outcome<T>& outcome) {
    if constexpr (std::is_void_v<T>) {
        return call();
    } else {
        return call(outcome.value());
    }
}

}  // namespace detail

// A shared, cheap-to-copy handle to a value that arrives later through a Scheduler.
//
// Continuations (then, recover, onComplete) always run as posted scheduler callbacks, never
// inside the call that completed the future or registered them, and in registration order.
// Several continuations may hang off one future; each sees the value as const T&, so a
// move-only T can only be read through const& continuations.
//
// The scheduler must outlive every future and promise on it. A default-constructed Future is
// not valid(); using it throws std::logic_error.
template <class T>
class Future {
public:
    using ValueType = T;
    using Duration = Scheduler::Duration;

    Future() = default;

    bool valid() const noexcept { return state_ != nullptr; }
    bool isReady() const { return state().outcome() != nullptr; }
    bool hasValue() const {
        const auto* outcome = state().outcome();
        return outcome != nullptr && outcome->ok();
    }
    bool hasFailed() const {
        const auto* outcome = state().outcome();
        return outcome != nullptr && !outcome->ok();
    }

    // The value of a ready future (const T&, or nothing for void); rethrows its failure.
    // Throws std::logic_error when not ready yet.
    decltype(auto) value() const& {
        const Outcome<T>& outcome = readyOutcome();
        if (!outcome.ok()) {
            std::rethrow_exception(outcome.failure());
        }
        return outcome.value();
    }
    // On a temporary handle, a copy: the state may not outlive the handle.
    auto value() const&& {
        if constexpr (std::is_void_v<T>) {
            static_cast<const Future&>(*this).value();
        } else {
            return T(static_cast<const Future&>(*this).value());
        }
    }

    // The failure of a ready, failed future; null otherwise.
    std::exception_ptr exception() const {
        const auto* outcome = state().outcome();
        return outcome != nullptr && !outcome->ok() ? outcome->failure() : nullptr;
    }

    Scheduler& scheduler() const { return state().scheduler(); }

    // fn(const T&) (or fn() for void) returning U, void or Future<U>; gives Future<U>.
    // A failure skips fn and passes through; an exception from fn fails the result.
    template <class F>
    auto then(F&& fn) const;

    // fn(std::exception_ptr) returning T (nothing for void) replaces a failure with a value.
    template <class F>
    Future<T> recover(F&& fn) const;

    // fn(const Outcome<T>&) sees either side.
    template <class F>
    void onComplete(F&& fn) const {
        state().subscribe(typename detail::FutureState<T>::Listener(detail::sharedCallable(std::forward<F>(fn))));
    }

    // Completes with `fallback` when this future has not completed `after` from now. A later
    // completion of this future is ignored; completing first cancels the timer.
    Future<T> timeout(Duration after, detail::ValueParam<T> fallback) const
        requires(!std::is_void_v<T>)
    {
        return raceAgainstTimer(after, [fallback = std::move(fallback)] { return Outcome<T>(Ok<T>(fallback)); });
    }

    // As above with fallback() computing the value (or just running, for void) when time is up.
    template <class F>
        requires(std::invocable<F&> && !std::convertible_to<F, detail::ValueParam<T>>)
    Future<T> timeout(Duration after, F fallback) const {
        auto call = detail::sharedCallable(std::move(fallback));
        return raceAgainstTimer(after, [call]() -> Outcome<T> {
            try {
                if constexpr (std::is_void_v<T>) {
                    call();
                    return Outcome<T>(Ok());
                } else {
                    return Outcome<T>(Ok<T>(call()));
                }
            } catch (...) {
                return Outcome<T>(Err(std::current_exception()));
            }
        });
    }

    // Fails with TimeoutException when this future has not completed `after` from now.
    Future<T> timeoutOrFail(Duration after) const {
        return raceAgainstTimer(
            after, [after] { return Outcome<T>(Err(std::make_exception_ptr(TimeoutException(after)))); });
    }

private:
    friend class Promise<T>;

    explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

    detail::FutureState<T>& state() const {
        if (!state_) {
            throw std::logic_error("use of an invalid (default-constructed) Future");
        }
        return *state_;
    }

    const Outcome<T>& readyOutcome() const {
        const auto* outcome = state().outcome();
        if (outcome == nullptr) {
            throw std::logic_error("Future::value() before the future is ready");
        }
        return *outcome;
    }

    template <class MakeOutcome>
    Future<T> raceAgainstTimer(Duration after, MakeOutcome makeOutcome) const;

    std::shared_ptr<detail::FutureState<T>> state_;
};

// The writing side of a Future. Move-only. Completing twice throws std::logic_error (the try*
// forms return false instead). Destroyed while still pending, it fails the future with
// BrokenPromise so that nothing waits forever. May be completed from any thread.
template <class T>
class Promise {
public:
    explicit Promise(Scheduler& scheduler) : state_(std::make_shared<detail::FutureState<T>>(scheduler)) {}
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;
    Promise(Promise&& other) noexcept = default;
    Promise& operator=(Promise&& other) noexcept {
        if (this != &other) {
            breakIfPending();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Promise() { breakIfPending(); }

    Future<T> future() const { return Future<T>(requireState()); }
    bool isCompleted() const { return state_ != nullptr && state_->outcome() != nullptr; }

    void setValue(detail::ValueParam<T> value)
        requires(!std::is_void_v<T>)
    {
        complete(Outcome<T>(Ok<T>(std::move(value))));
    }
    void setValue()
        requires(std::is_void_v<T>)
    {
        complete(Outcome<T>(Ok()));
    }
    bool trySetValue(detail::ValueParam<T> value)
        requires(!std::is_void_v<T>)
    {
        return tryComplete(Outcome<T>(Ok<T>(std::move(value))));
    }
    bool trySetValue()
        requires(std::is_void_v<T>)
    {
        return tryComplete(Outcome<T>(Ok()));
    }

    void setException(std::exception_ptr error) { complete(Outcome<T>(Err(requireError(std::move(error))))); }
    bool trySetException(std::exception_ptr error) {
        return tryComplete(Outcome<T>(Err(requireError(std::move(error)))));
    }
    // Convenience: setException(std::runtime_error("...")).
    template <class E>
        requires(!std::same_as<std::decay_t<E>, std::exception_ptr>)
    void setException(E&& error) {
        setException(std::make_exception_ptr(std::forward<E>(error)));
    }

    void complete(Outcome<T> outcome) {
        if (!tryComplete(std::move(outcome))) {
            throw std::logic_error("promise already completed");
        }
    }
    bool tryComplete(Outcome<T> outcome) { return requireState()->complete(std::move(outcome)); }

private:
    const std::shared_ptr<detail::FutureState<T>>& requireState() const {
        if (!state_) {
            throw std::logic_error("use of a moved-from Promise");
        }
        return state_;
    }

    static std::exception_ptr requireError(std::exception_ptr error) {
        if (!error) {
            throw std::invalid_argument("Promise::setException needs an exception");
        }
        return error;
    }

    void breakIfPending() noexcept {
        if (state_ != nullptr && state_->outcome() == nullptr) {
            state_->complete(Outcome<T>(Err(std::make_exception_ptr(BrokenPromise()))));
        }
    }

    std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T>
template <class F>
auto Future<T>::then(F&& fn) const {
    using Fn = std::decay_t<F>;
    using R = typename detail::ContinuationResult<T, Fn>::type;
    using U = typename detail::FutureTraits<R>::Value;

    auto promise = std::make_shared<Promise<U>>(scheduler());
    Future<U> result = promise->future();
    auto call = detail::sharedCallable(std::forward<F>(fn));
    state().subscribe([promise, call](const Outcome<T>& outcome) {
        if (!outcome.ok()) {
            promise->setException(outcome.failure());
            return;
        }
        try {
            if constexpr (detail::FutureTraits<R>::isFuture) {
                Future<U> inner = detail::invokeWithValue<T>(call, outcome);
                inner.onComplete([promise](const Outcome<U>& innerOutcome) { promise->tryComplete(innerOutcome); });
            } else if constexpr (std::is_void_v<R>) {
                detail::invokeWithValue<T>(call, outcome);
                promise->setValue();
            } else {
                promise->setValue(detail::invokeWithValue<T>(call, outcome));
            }
        } catch (...) {
            promise->trySetException(std::current_exception());
        }
    });
    return result;
}

template <class T>
template <class F>
Future<T> Future<T>::recover(F&& fn) const {
    auto promise = std::make_shared<Promise<T>>(scheduler());
    Future<T> result = promise->future();
    auto call = detail::sharedCallable(std::forward<F>(fn));
    state().subscribe([promise, call](const Outcome<T>& outcome) {
        if (outcome.ok()) {
            promise->complete(outcome);
            return;
        }
        try {
            if constexpr (std::is_void_v<T>) {
                call(outcome.failure());
                promise->setValue();
            } else {
                promise->setValue(call(outcome.failure()));
            }
        } catch (...) {
            promise->trySetException(std::current_exception());
        }
    });
    return result;
}

template <class T>
template <class MakeOutcome>
Future<T> Future<T>::raceAgainstTimer(Duration after, MakeOutcome makeOutcome) const {
    struct Race {
        explicit Race(Scheduler& s) : promise(s) {}
        Promise<T> promise;
        Scheduler::TimerId timer = 0;
    };
    Scheduler& scheduler = state().scheduler();
    auto race = std::make_shared<Race>(scheduler);
    Future<T> result = race->promise.future();
    race->timer = scheduler.postDelayed(after, [race, makeOutcome] { race->promise.tryComplete(makeOutcome()); });
    state().subscribe([race, &scheduler](const Outcome<T>& outcome) {
        if (race->promise.tryComplete(outcome)) {
            scheduler.cancel(race->timer);
        }
    });
    return result;
}

template <class T>
Future<std::decay_t<T>> makeReadyFuture(Scheduler& scheduler, T&& value) {
    Promise<std::decay_t<T>> promise(scheduler);
    promise.setValue(std::forward<T>(value));
    return promise.future();
}

inline Future<void> makeReadyFuture(Scheduler& scheduler) {
    Promise<void> promise(scheduler);
    promise.setValue();
    return promise.future();
}

template <class T>
Future<T> makeFailedFuture(Scheduler& scheduler, std::exception_ptr error) {
    Promise<T> promise(scheduler);
    promise.setException(std::move(error));
    return promise.future();
}

template <class T, class E>
    requires(!std::same_as<std::decay_t<E>, std::exception_ptr>)
Future<T> makeFailedFuture(Scheduler& scheduler, E&& error) {
    return makeFailedFuture<T>(scheduler, std::make_exception_ptr(std::forward<E>(error)));
}

}  // namespace quorvel
