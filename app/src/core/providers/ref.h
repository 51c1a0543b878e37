#pragma once

#include "core/providers/keep_alive_link.h"
#include "core/providers/provider_listenable.h"

#include <functional>
#include <memory>

namespace quorvel {

class ProviderBase;
class ProviderContainer;
template <class K, class Arg>
class Family;

namespace detail {
class ElementBase;
}  // namespace detail

// What a provider's build function (and a notifier created by it) uses to reach other
// providers. A Ref is a small handle to one provider's state in one container: copies may be
// kept (notifiers do), and once that state is disposed every call but mounted() throws
// std::logic_error.
class Ref {
public:
    explicit Ref(std::weak_ptr<detail::ElementBase> element);

    // The value of `listenable`, and a dependency on it: when it changes (or is invalidated)
    // this provider is rebuilt. Only while this provider builds.
    template <Listenable L>
    typename L::Value watch(const L& listenable) const;

    // The value of `listenable`, without a dependency.
    template <Listenable L>
    typename L::Value read(const L& listenable) const;

    // Calls onChange on changes of `listenable` until this provider is rebuilt or disposed.
    template <Listenable L>
    void listen(const L& listenable, ListenCallback<typename L::Value> onChange,
                FireImmediately fire = FireImmediately::No, ErrorCallback onError = {}) const;

    // Runs before the next rebuild, or when the state is disposed (in registration order).
    void onDispose(std::function<void()> callback) const;

    // Keeps an auto-dispose provider alive without listeners until the link is closed or the
    // provider rebuilds.
    KeepAliveLink keepAlive() const;

    // Marks this provider for a rebuild: at once when it has listeners, else on its next read.
    // Not allowed while it builds (that would rebuild forever).
    void invalidateSelf() const;
    void invalidate(const ProviderBase& provider) const;
    template <class K, class Arg>
    void invalidate(const Family<K, Arg>& family) const;

    // False once the provider's state was disposed.
    bool mounted() const;

private:
    detail::ElementBase& element() const;

    std::weak_ptr<detail::ElementBase> element_;
};

}  // namespace quorvel
