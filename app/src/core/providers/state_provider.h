#pragma once

#include "core/providers/family.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/state_notifier.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvel {

// The notifier of a StateProvider: anyone holding it may set the state.
template <class T>
class StateController final : public StateNotifier<T> {
public:
    using StateNotifier<T>::StateNotifier;

    const T& state() const { return StateNotifier<T>::state(); }
    void setState(T next) { StateNotifier<T>::setState(std::move(next)); }
    template <class F>
    void update(F&& change) {
        setState(std::forward<F>(change)(state()));
    }
};

// A plain value that can be set: `container.read(filterProvider.notifier())->setState(v)`.
// initial(ref) gives the first value (and again after something it watched changed).
template <class T>
class StateProvider : public StateNotifierProvider<StateController<T>, T> {
    using Base = StateNotifierProvider<StateController<T>, T>;

public:
    using BuildResult = T;
    using BuildFn = std::function<T(Ref& ref)>;

    StateProvider(std::string name, BuildFn initial, const ProviderOptions& options = {})
        : Base(std::move(name), controllerFor(std::move(initial)), options) {}
    StateProvider(detail::ProviderIdentity identity, BuildFn initial)
        : Base(std::move(identity), controllerFor(std::move(initial))) {}

    Override overrideWithValue(T initial) const {
        return overrideWith([initial = std::move(initial)](Ref&) { return initial; });
    }
    Override overrideWith(BuildFn initial) const { return Base::overrideWith(controllerFor(std::move(initial))); }

private:
    static typename Base::BuildFn controllerFor(BuildFn initial) {
        return [initial = std::move(initial)](Ref& ref) { return std::make_shared<StateController<T>>(initial(ref)); };
    }
};

template <class F>
StateProvider(std::string, F) -> StateProvider<std::decay_t<std::invoke_result_t<F&, Ref&>>>;
template <class F>
StateProvider(std::string, F, ProviderOptions) -> StateProvider<std::decay_t<std::invoke_result_t<F&, Ref&>>>;

template <class T, class Arg>
using StateProviderFamily = Family<StateProvider<T>, Arg>;

}  // namespace quorvel
