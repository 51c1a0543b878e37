#pragma once

#include "core/async/future.h"
#include "core/providers/async_value.h"
#include "core/providers/detail/notifier_core.h"
#include "core/providers/family.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/ref.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvel {

namespace detail {
struct AsyncNotifierKind;
}  // namespace detail

// A notifier whose first state arrives asynchronously: build() returns a Future<T> and the
// state is an AsyncValue<T> (loading, then data or error; a rebuild keeps the previous value
// while loading). Methods change it with setState, e.g. to loading and later to data.
template <class T>
class AsyncNotifier : public detail::NotifierCore<AsyncValue<T>> {
public:
    using StateType = AsyncValue<T>;
    using ValueType = T;

    AsyncNotifier() = default;
    virtual ~AsyncNotifier() = default;

protected:
    virtual Future<T> build() = 0;

    // Throws std::logic_error before the provider attached it.
    const Ref& ref() const {
        if (!ref_.has_value()) {
            throw std::logic_error("AsyncNotifier::ref() before its provider built it");
        }
        return *ref_;
    }

    const AsyncValue<T>& state() const { return state_; }

    // Notifies unless equal to the current state.
    void setState(AsyncValue<T> next) {
        this->requireMounted();
        if (detail::valuesEqual(state_, next)) {
            return;
        }
        state_ = std::move(next);
        this->notifyListeners(state_);
    }

private:
    friend struct detail::AsyncNotifierKind;

    Future<T> runBuild(Ref& ref) {
        ref_ = ref;
        return build();
    }

    std::optional<Ref> ref_;
    AsyncValue<T> state_ = AsyncValue<T>::loading();
};

namespace detail {

struct AsyncNotifierKind {
    template <class N>
    static auto adapt(std::function<std::shared_ptr<N>(Ref&)> create, std::string name) {
        using V = typename N::StateType;
        return [create = std::move(create), name = std::move(name)](Ref& ref,
                                                                    const StateHandle<NotifierState<N, V>>& handle) {
            const NotifierState<N, V>* previousState = handle.current();
            const V* previous = previousState != nullptr ? &previousState->state : nullptr;
            auto notifier = requireNotifier(create(ref), name);
            AsyncNotifier<typename N::ValueType>& base = *notifier;
            base.state_ = started(base, ref, previous, std::weak_ptr<N>(notifier));
            return connectNotifier<N, V>(ref, handle, notifier, base.state_);
        };
    }

private:
    // The first state: settled when build's future is already complete, else loading until it is.
    template <class T, class N>
    static AsyncValue<T> started(AsyncNotifier<T>& notifier, Ref& ref, const AsyncValue<T>* previous,
                                 std::weak_ptr<N> weak) {
        Future<T> future;
        try {
            future = notifier.runBuild(ref);
        } catch (...) {
            return keepPrevious(AsyncValue<T>::error(std::current_exception()), previous);
        }
        if (future.isReady()) {
            return future.hasValue() ? AsyncValue<T>::data(future.value())
                                     : keepPrevious(AsyncValue<T>::error(future.exception()), previous);
        }
        future.onComplete([weak](const Outcome<T>& outcome) {
            const auto locked = weak.lock();
            if (!locked || !locked->mounted()) {
                return;  // rebuilt or disposed meanwhile
            }
            AsyncNotifier<T>& settled = *locked;
            settled.setState(outcome.ok() ? AsyncValue<T>::data(outcome.value())
                                          : keepPrevious(AsyncValue<T>::error(outcome.failure()), &settled.state_));
        });
        return keepPrevious(AsyncValue<T>::loading(), previous);
    }
};

}  // namespace detail

// Publishes an AsyncNotifier<T> subclass N: reading gives AsyncValue<T>, notifier() gives N.
template <class N>
class AsyncNotifierProvider : public detail::NotifierProviderOf<N, typename N::StateType, detail::AsyncNotifierKind> {
    using Base = detail::NotifierProviderOf<N, typename N::StateType, detail::AsyncNotifierKind>;

public:
    using typename Base::BuildFn;

    explicit AsyncNotifierProvider(std::string name, const ProviderOptions& options = {})
        : Base(
              std::move(name), [](Ref&) { return std::make_shared<N>(); }, options) {}
    AsyncNotifierProvider(std::string name, BuildFn create, const ProviderOptions& options = {})
        : Base(std::move(name), std::move(create), options) {}
    AsyncNotifierProvider(detail::ProviderIdentity identity, BuildFn create)
        : Base(std::move(identity), std::move(create)) {}
};

template <class N, class Arg>
using AsyncNotifierProviderFamily = Family<AsyncNotifierProvider<N>, Arg>;

}  // namespace quorvel
