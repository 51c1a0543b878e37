#pragma once

#include "core/providers/detail/notifier_core.h"
#include "core/providers/family.h"
#include "core/providers/notifier.h"
#include "core/providers/override.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_view.h"
#include "core/providers/state_notifier.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvel {

namespace detail {

// What StateNotifierProvider and NotifierProvider share: reading the provider gives the state,
// notifier() gives the notifier. Kind decides how a created notifier becomes the state.
template <class N, class T, class Kind>
class NotifierProviderOf : public ProviderOf<NotifierState<N, T>> {
public:
    using State = NotifierState<N, T>;
    using Value = T;
    using BuildResult = std::shared_ptr<N>;
    using BuildFn = std::function<std::shared_ptr<N>(Ref& ref)>;
    static constexpr bool kWholeState = false;

    NotifierProviderOf(std::string name, BuildFn create, const ProviderOptions& options)
        : ProviderOf<State>(name, options, Kind::adapt(std::move(create), name)) {}
    NotifierProviderOf(ProviderIdentity identity, BuildFn create)
        : ProviderOf<State>(identity, Kind::adapt(std::move(create), identity.name)) {}

    const ProviderOf<State>& source() const { return *this; }
    static const T& project(const State& state) { return state.state; }

    // The notifier, to call its methods: `container.read(counterProvider.notifier())->increment()`.
    // Watching it rebuilds only when a new notifier is created, not on state changes.
    ProviderView<State, std::shared_ptr<N>> notifier() const { return {*this, &notifierOf}; }

    // Creates the notifier differently (a fake, another initial state) where overridden.
    Override overrideWith(BuildFn create) const {
        return detail::overrideWith<State>(
            ProviderOf<State>(this->identity(), Kind::adapt(std::move(create), this->name())));
    }

private:
    static const std::shared_ptr<N>& notifierOf(const State& state) { return state.notifier; }
};

struct StateNotifierKind {
    template <class N>
    static auto adapt(std::function<std::shared_ptr<N>(Ref&)> create, std::string name) {
        using T = typename N::StateType;
        return [create = std::move(create), name = std::move(name)](Ref& ref,
                                                                    const StateHandle<NotifierState<N, T>>& handle) {
            auto notifier = requireNotifier(create(ref), name);
            T initial = NotifierAccess::state(*notifier);
            return connectNotifier<N, T>(ref, handle, std::move(notifier), std::move(initial));
        };
    }
};

struct BuildingNotifierKind {
    template <class N>
    static auto adapt(std::function<std::shared_ptr<N>(Ref&)> create, std::string name) {
        using T = typename N::StateType;
        return [create = std::move(create), name = std::move(name)](Ref& ref,
                                                                    const StateHandle<NotifierState<N, T>>& handle) {
            auto notifier = requireNotifier(create(ref), name);
            Notifier<T>& base = *notifier;
            T initial = NotifierAccess::build(base, ref);
            return connectNotifier<N, T>(ref, handle, std::move(notifier), std::move(initial));
        };
    }
};

}  // namespace detail

// Publishes a StateNotifier<T> subclass N: reading gives its state, notifier() gives N.
//   inline const auto counterProvider = StateNotifierProvider<Counter>(
//       "counterProvider", [](Ref&) { return std::make_shared<Counter>(); });
template <class N, class T = typename N::StateType>
class StateNotifierProvider : public detail::NotifierProviderOf<N, T, detail::StateNotifierKind> {
    static_assert(std::is_base_of_v<StateNotifier<T>, N>, "N must derive from StateNotifier<T>");
    using Base = detail::NotifierProviderOf<N, T, detail::StateNotifierKind>;

public:
    using typename Base::BuildFn;

    StateNotifierProvider(std::string name, BuildFn create, const ProviderOptions& options = {})
        : Base(std::move(name), std::move(create), options) {}
    StateNotifierProvider(detail::ProviderIdentity identity, BuildFn create)
        : Base(std::move(identity), std::move(create)) {}
};

template <class F>
StateNotifierProvider(std::string, F) -> StateNotifierProvider<typename std::invoke_result_t<F&, Ref&>::element_type>;
template <class F>
StateNotifierProvider(std::string, F, ProviderOptions)
    -> StateNotifierProvider<typename std::invoke_result_t<F&, Ref&>::element_type>;

// Publishes a Notifier<T> subclass N, default-constructed unless a factory is given.
template <class N, class T = typename N::StateType>
class NotifierProvider : public detail::NotifierProviderOf<N, T, detail::BuildingNotifierKind> {
    static_assert(std::is_base_of_v<Notifier<T>, N>, "N must derive from Notifier<T>");
    using Base = detail::NotifierProviderOf<N, T, detail::BuildingNotifierKind>;

public:
    using typename Base::BuildFn;

    explicit NotifierProvider(std::string name, const ProviderOptions& options = {})
        : Base(
              std::move(name), [](Ref&) { return std::make_shared<N>(); }, options) {}
    NotifierProvider(std::string name, BuildFn create, const ProviderOptions& options = {})
        : Base(std::move(name), std::move(create), options) {}
    NotifierProvider(detail::ProviderIdentity identity, BuildFn create)
        : Base(std::move(identity), std::move(create)) {}
};

template <class N, class Arg>
using StateNotifierProviderFamily = Family<StateNotifierProvider<N>, Arg>;
template <class N, class Arg>
using NotifierProviderFamily = Family<NotifierProvider<N>, Arg>;

}  // namespace quorvel
