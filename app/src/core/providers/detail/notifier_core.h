#pragma once

#include "core/providers/detail/provider_of.h"
#include "core/providers/detail/state_handle.h"
#include "core/providers/ref.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::detail {

struct NotifierAccess;

// What every notifier kind shares: the provider listening to it, and whether that provider
// still holds it.
template <class T>
class NotifierCore {
public:
    NotifierCore() = default;
    NotifierCore(const NotifierCore&) = delete;
    NotifierCore& operator=(const NotifierCore&) = delete;

    // False once the provider that created it rebuilt or was disposed; changing the state of an
    // unmounted notifier throws std::logic_error, so asynchronous work should check this first.
    bool mounted() const { return mounted_; }

protected:
    ~NotifierCore() = default;

    void requireMounted() const {
        if (!mounted_) {
            throw std::logic_error("notifier state changed after its provider was disposed");
        }
    }

    void notifyListeners(const T& state) {
        for (const auto& [id, listener] : std::vector(listeners_)) {
            listener(state);
        }
    }

private:
    friend struct NotifierAccess;

    std::vector<std::pair<std::uint64_t, std::function<void(const T&)>>> listeners_;
    std::uint64_t nextListenerId_ = 1;
    bool mounted_ = true;
};

// The state of a notifier provider: the notifier and its current state.
template <class N, class T>
struct NotifierState {
    std::shared_ptr<N> notifier;
    T state;

    friend bool operator==(const NotifierState& a, const NotifierState& b) requires std::equality_comparable<T> {
        return a.notifier == b.notifier && a.state == b.state;
    }
};

struct NotifierAccess {
    template <class T>
    static std::uint64_t addListener(NotifierCore<T>& notifier, std::function<void(const T&)> listener) {
        const std::uint64_t id = notifier.nextListenerId_++;
        notifier.listeners_.emplace_back(id, std::move(listener));
        return id;
    }

    template <class T>
    static void detach(NotifierCore<T>& notifier, std::uint64_t id) {
        std::erase_if(notifier.listeners_, [id](const auto& entry) { return entry.first == id; });
        notifier.mounted_ = false;
    }

    // Hooks into one notifier class, which names NotifierAccess its friend.
    template <class N>
    static decltype(auto) state(const N& notifier) {
        return notifier.currentState();
    }
    template <class N>
    static auto build(N& notifier, Ref& ref) {
        return notifier.runBuild(ref);
    }
};

// Links a freshly created notifier to its provider's state: its changes become the provider's,
// and it is unmounted when the provider rebuilds or is disposed.
template <class N, class T>
NotifierState<N, T> connectNotifier(Ref& ref, const StateHandle<NotifierState<N, T>>& handle,
                                    std::shared_ptr<N> notifier, T initial) {
    NotifierCore<T>& core = *notifier;
    const std::uint64_t id = NotifierAccess::addListener<T>(core, [handle](const T& next) {
        if (const NotifierState<N, T>* current = handle.current()) {
            handle.set(NotifierState<N, T>{current->notifier, next});
        }
    });
    ref.onDispose([weak = std::weak_ptr<N>(notifier), id] {
        if (const auto locked = weak.lock()) {
            NotifierAccess::detach<T>(*locked, id);
        }
    });
    return NotifierState<N, T>{std::move(notifier), std::move(initial)};
}

template <class N>
std::shared_ptr<N> requireNotifier(std::shared_ptr<N> notifier, const std::string& providerName) {
    if (!notifier) {
        throw std::logic_error("provider '" + providerName + "' created no notifier");
    }
    return notifier;
}

}  // namespace quorvel::detail
