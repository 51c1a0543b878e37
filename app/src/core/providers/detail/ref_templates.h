#pragma once

// Template members of Ref; they need the container, so provider_container.h includes this.

#include "core/providers/provider_container.h"

#include <concepts>
#include <functional>
#include <stdexcept>
#include <utility>

namespace quorvel {

namespace detail {

// For views: whether the watched part is still `seen` although the provider's state moved.
template <Listenable L>
std::function<bool()> unchangedCheck(const Element<typename L::State>& target, const L& listenable,
                                     const typename L::Value& seen) {
    if constexpr (L::kWholeState || !std::equality_comparable<typename L::Value>) {
        return {};
    } else {
        return [&target, listenable, seen] {
            if (target.hasError()) {
                return false;
            }
            try {
                return valuesEqual<typename L::Value>(listenable.project(target.requireState()), seen);
            } catch (...) {
                return false;
            }
        };
    }
}

}  // namespace detail

template <Listenable L>
typename L::Value Ref::watch(const L& listenable) const {
    using V = typename L::Value;
    detail::ElementBase& self = element();
    if (!self.isBuilding()) {
        throw std::logic_error("Ref::watch called outside the build of '" + self.name() + "'; use read");
    }
    self.checkMayUse(listenable.source());
    ProviderContainer& container = self.container();
    auto& target = container.elementFor(listenable.source());
    target.ensureFresh();
    container.verifyScope(target);
    V value = [&]() -> V {
        try {
            return listenable.project(target.requireState());
        } catch (...) {
            // Still a dependency: when the target recovers, this provider rebuilds.
            self.addDependency(target, {});
            throw;
        }
    }();
    self.addDependency(target, detail::unchangedCheck(target, listenable, value));
    return value;
}

template <Listenable L>
typename L::Value Ref::read(const L& listenable) const {
    detail::ElementBase& self = element();
    self.checkMayUse(listenable.source());
    return self.container().read(listenable);
}

template <Listenable L>
void Ref::listen(const L& listenable, ListenCallback<typename L::Value> onChange, FireImmediately fire,
                 ErrorCallback onError) const {
    detail::ElementBase& self = element();
    self.checkMayUse(listenable.source());
    self.keepSubscription(self.container().listen(listenable, std::move(onChange), fire, std::move(onError)));
}

template <class K, class Arg>
void Ref::invalidate(const Family<K, Arg>& family) const {
    element().container().invalidate(family);
}

}  // namespace quorvel
