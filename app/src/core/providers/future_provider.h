#pragma once

#include "core/async/future.h"
#include "core/providers/async_value.h"
#include "core/providers/family.h"
#include "core/providers/override.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_view.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvel {

namespace detail {

template <class T>
struct FutureProviderState {
    // Invalid when the build threw or the provider was overridden with a value.
    Future<T> future;
    AsyncValue<T> value;
    // The build that made the future, so that a new future counts as a change.
    std::uint64_t build = 0;

    friend bool operator==(const FutureProviderState& a,
                           const FutureProviderState& b) requires std::equality_comparable<T> {
        return a.build == b.build && a.value == b.value;
    }
};

template <class T>
AsyncValue<T> settledValue(const Outcome<T>& outcome, const AsyncValue<T>* previous) {
    if (outcome.ok()) {
        return AsyncValue<T>::data(outcome.value());
    }
    return keepPrevious(AsyncValue<T>::error(outcome.failure()), previous);
}

}  // namespace detail

// An AsyncValue<T> from the Future<T> that build(ref) returns: loading until it completes
// (keeping the previous value when it rebuilds), then data or error. A future that is already
// complete gives data or error at once; an exception from build itself becomes an error value.
// future() gives the future itself, for other asynchronous providers to chain on.
template <class T>
class FutureProvider : public detail::ProviderOf<detail::FutureProviderState<T>> {
public:
    using State = detail::FutureProviderState<T>;
    using Value = AsyncValue<T>;
    using BuildResult = Future<T>;
    using BuildFn = std::function<Future<T>(Ref& ref)>;
    static constexpr bool kWholeState = false;

    FutureProvider(std::string name, BuildFn build, const ProviderOptions& options = {})
        : detail::ProviderOf<State>(std::move(name), options, adapt(std::move(build))) {}
    FutureProvider(detail::ProviderIdentity identity, BuildFn build)
        : detail::ProviderOf<State>(std::move(identity), adapt(std::move(build))) {}

    const detail::ProviderOf<State>& source() const { return *this; }
    static const AsyncValue<T>& project(const State& state) { return state.value; }

    // Rethrows the build's exception; throws std::logic_error where overridden with a value.
    ProviderView<State, Future<T>> future() const { return {*this, &futureOf}; }

    // A fixed value (data, loading or error); future() is not available there.
    Override overrideWithValue(AsyncValue<T> value) const {
        return detail::overrideWith<State>(detail::ProviderOf<State>(
            this->identity(), [value = std::move(value)](Ref&, const detail::StateHandle<State>& handle) {
                return State{Future<T>(), value, handle.generation()};
            }));
    }
    Override overrideWith(BuildFn build) const {
        return detail::overrideWith<State>(FutureProvider(this->identity(), std::move(build)));
    }

private:
    static const Future<T>& futureOf(const State& state) {
        if (!state.future.valid()) {
            if (state.value.hasError()) {
                std::rethrow_exception(state.value.exception());
            }
            throw std::logic_error("this future provider was overridden with a value and has no future");
        }
        return state.future;
    }

    static typename detail::ProviderOf<State>::StateBuild adapt(BuildFn build) {
        return [build = std::move(build)](Ref& ref, const detail::StateHandle<State>& handle) -> State {
            const State* previousState = handle.current();
            const AsyncValue<T>* previous = previousState != nullptr ? &previousState->value : nullptr;
            Future<T> future;
            try {
                future = build(ref);
                if (!future.valid()) {
                    throw std::logic_error("future provider built an invalid future");
                }
            } catch (...) {
                return State{Future<T>(),
                             detail::keepPrevious(AsyncValue<T>::error(std::current_exception()), previous),
                             handle.generation()};
            }
            if (future.isReady()) {
                auto settled = future.hasValue()
                                   ? AsyncValue<T>::data(future.value())
                                   : detail::keepPrevious(AsyncValue<T>::error(future.exception()), previous);
                return State{future, std::move(settled), handle.generation()};
            }
            future.onComplete([handle](const Outcome<T>& outcome) {
                if (const State* current = handle.current()) {
                    handle.set(State{current->future, detail::settledValue(outcome, &current->value), current->build});
                }
            });
            return State{future, detail::keepPrevious(AsyncValue<T>::loading(), previous), handle.generation()};
        };
    }
};

template <class F>
FutureProvider(std::string, F) -> FutureProvider<typename std::invoke_result_t<F&, Ref&>::ValueType>;
template <class F>
FutureProvider(std::string, F, ProviderOptions) -> FutureProvider<typename std::invoke_result_t<F&, Ref&>::ValueType>;

template <class T, class Arg>
using FutureProviderFamily = Family<FutureProvider<T>, Arg>;

}  // namespace quorvel
