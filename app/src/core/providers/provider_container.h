#pragma once

#include "core/async/scheduler.h"
#include "core/providers/detail/element.h"
#include "core/providers/override.h"
#include "core/providers/provider_base.h"
#include "core/providers/provider_key.h"
#include "core/providers/provider_listenable.h"
#include "core/providers/provider_subscription.h"
#include "core/providers/ref.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

class ProviderContainer;

// Holds the state of providers: created on first use, kept up to date with what they watch,
// shared by everything that reads them through this container.
//
// Scoping: a child container evaluates a provider itself when it overrides it, or when the
// provider declared its dependencies (dependsOn(...)) and the child overrides one of them,
// directly or transitively. Everything else is read from the parent. A provider that did
// not declare its dependencies but is read through a child that overrides something it uses
// makes the read throw std::logic_error, rather than silently using the parent's value.
//
// Updates: a change marks what depends on it; providers with listeners are rebuilt (and their
// listeners called) before the container call that caused the change returns, others when they
// are next read. Listeners get (previous, next) only when the value changed (operator==, where
// the type has it). Listeners and dispose callbacks must not throw: if one does, the rest still
// run and the first exception is rethrown to the caller afterwards.
//
// Auto-dispose: a provider created with autoDispose() is disposed once it has no listeners, no
// dependents and no keep-alive link: posted to the scheduler when the container has one (so a
// listener replaced within the same task keeps the state), otherwise when the current container
// call returns.
//
// Single-threaded: use a container and everything it holds from one thread (the UI thread);
// asynchronous completions reach it through the scheduler, which must outlive the container.
// Nothing here locks.
class ProviderContainer {
public:
    ProviderContainer();
    // scheduler: where auto-dispose checks are posted (see above); may be null.
    explicit ProviderContainer(std::vector<Override> overrides, Scheduler* scheduler = nullptr);
    explicit ProviderContainer(Scheduler& scheduler, std::vector<Override> overrides = {});
    // A child shares its parent's state (and scheduler) except for what it overrides. The parent
    // must outlive the child; disposing the parent disposes the child first.
    ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides);
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;
    ProviderContainer(ProviderContainer&&) = delete;
    ProviderContainer& operator=(ProviderContainer&&) = delete;
    // Disposes (see dispose()); a dispose callback that throws here ends the program.
    ~ProviderContainer();

    // The current value, built on first use; rethrows the error the build threw.
    template <Listenable L>
    typename L::Value read(const L& listenable);

    template <Listenable L>
    ProviderSubscription listen(const L& listenable, ListenCallback<typename L::Value> onChange,
                                FireImmediately fire = FireImmediately::No, ErrorCallback onError = {});

    // Marks the state for a rebuild: at once when it has listeners, else on its next read.
    void invalidate(const ProviderBase& provider);
    template <class K, class Arg>
    void invalidate(const Family<K, Arg>& family) {
        invalidateFamily(family.id());
    }
    // Invalidates and reads again.
    template <Listenable L>
    typename L::Value refresh(const L& listenable);

    // Whether the provider has state (for this container, where it would be read from).
    bool exists(const ProviderBase& provider) const;

    // Disposes child containers, then every state, dependents before what they depend on and
    // otherwise latest first, running dispose callbacks. Afterwards every call throws
    // std::logic_error. Idempotent.
    void dispose();
    bool isDisposed() const { return disposed_; }

    ProviderContainer* parent() const { return parent_; }
    Scheduler* scheduler() const { return scheduler_; }

private:
    friend class Ref;
    friend class detail::ElementBase;

    class OperationScope;

    ProviderContainer(ProviderContainer* parent, std::vector<Override> overrides, Scheduler* scheduler);

    template <class F>
    auto runOperation(F&& body);
    template <class S>
    detail::Element<S>& elementFor(const detail::ProviderOf<S>& provider) {
        return static_cast<detail::Element<S>&>(obtainElement(provider));
    }
    detail::ElementBase& obtainElement(const ProviderBase& provider);
    const ProviderContainer& ownerFor(const ProviderBase& provider) const;
    const detail::OverrideEntry* findOverride(const detail::ProviderKey& key) const;
    bool scopesByDependencies(const detail::ProviderInfo& info) const;
    bool shadows(const detail::ElementBase& element) const;
    void verifyScope(const detail::ElementBase& element) const;
    void requireUsable() const;
    void invalidateFamily(std::uint64_t id);
    void invalidateElement(detail::ElementBase& element);

    // The root's queues, shared by the whole tree of containers.
    void drain();
    void scheduleRefresh(std::weak_ptr<detail::ElementBase> element);
    // Posts to this container's scheduler, or queues on the root without one.
    void scheduleDisposeCheck(std::weak_ptr<detail::ElementBase> element);
    void disposeIfUnused(detail::ElementBase& element);

    ProviderContainer* parent_ = nullptr;
    ProviderContainer* root_ = this;
    Scheduler* scheduler_ = nullptr;
    std::vector<detail::OverrideEntry> overrides_;
    std::unordered_map<detail::ProviderKey, std::shared_ptr<detail::ElementBase>, detail::ProviderKeyHash> elements_;
    std::vector<ProviderContainer*> children_;
    bool disposed_ = false;

    // Used on the root only.
    int operationDepth_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::vector<detail::ElementBase*> buildStack_;
    std::deque<std::weak_ptr<detail::ElementBase>> refreshQueue_;
    std::deque<std::weak_ptr<detail::ElementBase>> disposeChecks_;
};

// Counts nested container calls; the outermost one refreshes listened providers and runs
// pending auto-dispose checks when its body completed.
class ProviderContainer::OperationScope {
public:
    explicit OperationScope(ProviderContainer& root) : root_(root) { ++root_.operationDepth_; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
    ~OperationScope() { --root_.operationDepth_; }

    void finish() {
        if (root_.operationDepth_ == 1) {
            root_.drain();
        }
    }

private:
    ProviderContainer& root_;
};

template <class F>
auto ProviderContainer::runOperation(F&& body) {
    requireUsable();
    OperationScope scope(*root_);
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        body();
        scope.finish();
    } else {
        auto result = body();
        scope.finish();
        return result;
    }
}

namespace detail {

// Turns a listener on projected values into one on the provider's state.
template <Listenable L>
std::function<void(const typename L::State*, const typename L::State&)> projectListener(
    const L& listenable, ListenCallback<typename L::Value> onChange) {
    using S = typename L::State;
    using V = typename L::Value;
    return [listenable, onChange = std::move(onChange)](const S* previous, const S& next) {
        decltype(auto) nextValue = listenable.project(next);
        if (previous == nullptr) {
            onChange(std::nullopt, nextValue);
            return;
        }
        std::optional<V> previousValue(listenable.project(*previous));
        if constexpr (!L::kWholeState) {
            if (valuesEqual<V>(*previousValue, nextValue)) {
                return;
            }
        }
        onChange(previousValue, nextValue);
    };
}

}  // namespace detail

template <Listenable L>
typename L::Value ProviderContainer::read(const L& listenable) {
    return runOperation([&]() -> typename L::Value {
        auto& element = elementFor(listenable.source());
        element.ensureFresh();
        verifyScope(element);
        // Reading alone does not keep an auto-dispose provider alive.
        element.scheduleDisposeCheck();
        return listenable.project(element.requireState());
    });
}

template <Listenable L>
ProviderSubscription ProviderContainer::listen(const L& listenable, ListenCallback<typename L::Value> onChange,
                                               FireImmediately fire, ErrorCallback onError) {
    using S = typename L::State;
    return runOperation([&] {
        auto& element = elementFor(listenable.source());
        element.ensureFresh();
        verifyScope(element);
        auto node = std::make_shared<detail::StateListener<S>>();
        node->onChange = detail::projectListener(listenable, std::move(onChange));
        node->onError = std::move(onError);
        element.addListener(node);
        ProviderSubscription subscription{std::weak_ptr<detail::ListenerNode>(node)};
        if (fire == FireImmediately::Yes) {
            if (element.hasError()) {
                if (node->onError) {
                    node->onError(element.error());
                }
            } else {
                node->onChange(nullptr, element.requireState());
            }
        }
        return subscription;
    });
}

template <Listenable L>
typename L::Value ProviderContainer::refresh(const L& listenable) {
    invalidate(listenable.source());
    return read(listenable);
}

}  // namespace quorvel

#include "core/providers/detail/ref_templates.h"
