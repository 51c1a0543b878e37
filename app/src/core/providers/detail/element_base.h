#pragma once

#include "core/providers/detail/first_error.h"
#include "core/providers/keep_alive_link.h"
#include "core/providers/provider_base.h"
#include "core/providers/provider_listenable.h"
#include "core/providers/provider_subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::detail {

class ElementBase;

// One registered listener. The element owns it; a ProviderSubscription only observes it.
struct ListenerNode {
    virtual ~ListenerNode() = default;
    std::weak_ptr<ElementBase> element;
    bool cancelled = false;
    ErrorCallback onError;
};

struct KeepAliveToken {
    std::weak_ptr<ElementBase> element;
};

// The state of one provider in one container, and its place in the dependency graph.
//
// Freshness: a state is fresh, may have changed (something it watches, directly or further up,
// changed), or invalid (invalidated, must rebuild). Changes mark dependents top-down; reads pull
// bottom-up, rebuilding only where a watched version really moved, so a diamond never sees a
// half-updated graph. Elements with listeners are refreshed eagerly by the container once the
// outermost operation finishes; the rest wait for their next read.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ProviderContainer& owner, const ProviderBase& definition);
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;
    virtual ~ElementBase();

    ProviderContainer& container() const { return *owner_; }
    const ProviderKey& key() const { return identity_.key; }
    const std::string& name() const { return identity_.name; }
    const ProviderInfo& info() const { return *identity_.info; }
    // Creation order within the container tree.
    std::uint64_t sequence() const { return sequence_; }
    // Moves whenever the state changes.
    std::uint64_t version() const { return version_; }
    // Moves with every build.
    std::uint64_t generation() const { return generation_; }
    bool isBuilding() const { return building_; }
    bool isDisposed() const { return disposed_; }
    bool isFresh() const { return freshness_ == Freshness::Fresh; }
    bool hasListeners() const { return !listeners_.empty(); }
    bool hasDependents() const { return !dependents_.empty(); }
    virtual bool hasError() const = 0;

    // Rebuilds when needed. Throws std::logic_error when this element is being built already
    // (a dependency cycle) or was disposed.
    void ensureFresh();
    void invalidate();
    void markMayHaveChanged();

    // Throws std::logic_error when this provider declared its dependencies and `target` is not
    // among them.
    void checkMayUse(const ProviderBase& target) const;
    // While building: this element watched `target`. `unchanged`, when set, tells whether the
    // watched part is still what was seen although the target's version moved.
    void addDependency(ElementBase& target, std::function<bool()> unchanged);
    template <class F>
    void forEachDependency(F&& fn) const {
        for (const DependencyRecord& record : dependencies_) {
            fn(*record.element);
        }
    }

    void addListener(std::shared_ptr<ListenerNode> node);
    // Called by ProviderSubscription::cancel.
    void cancelListener(ListenerNode& node);
    void addDisposeCallback(std::function<void()> callback);
    void keepSubscription(ProviderSubscription subscription);
    KeepAliveLink keepAlive();
    // Called by KeepAliveLink::close.
    void closeKeepAlive(const KeepAliveToken& token);

    // Auto-dispose only: asks the container to dispose this element if it is unused by then.
    void scheduleDisposeCheck();
    bool isUnused() const;
    // Runs the dispose callbacks, cancels what the build started, leaves the graph. The container
    // drops the element afterwards. Rethrows the first exception a callback threw, after all ran.
    void dispose();

protected:
    // Runs the build function into a pending result (inside the build scope).
    virtual void buildState() = 0;
    // Publishes the pending result: compares, bumps the version, notifies listeners.
    virtual void commitState() = 0;

    void bumpVersion() { ++version_; }
    void markDependentsMayHaveChanged();
    std::vector<std::shared_ptr<ListenerNode>> activeListeners() const;
    // Wraps a change made from outside any container call (a completed future, a notifier)
    // so that dependents are refreshed and disposals happen when it is done.
    void runAsOperation(const std::function<void()>& body);

private:
    enum class Freshness { Fresh, MayHaveChanged, Invalid };

    struct DependencyRecord {
        ElementBase* element;
        std::uint64_t seenVersion;
        std::function<bool()> unchanged;
    };

    class BuildScope;

    void rebuild();
    bool changedSinceSeen(const DependencyRecord& record) const;
    // Undoes what the last build set up; returns the elements it watched.
    std::vector<ElementBase*> releaseBuild(FirstError& errors);
    void enqueueIfListened();
    [[noreturn]] void throwCycle() const;

    ProviderContainer* owner_;
    ProviderIdentity identity_;
    std::uint64_t sequence_;
    std::uint64_t version_ = 0;
    std::uint64_t generation_ = 0;
    Freshness freshness_ = Freshness::Invalid;
    bool building_ = false;
    bool disposed_ = false;
    bool invalidatedWhileBuilding_ = false;
    bool changedWhileBuilding_ = false;
    std::vector<DependencyRecord> dependencies_;
    std::vector<ElementBase*> dependents_;
    std::vector<std::shared_ptr<ListenerNode>> listeners_;
    std::vector<std::function<void()>> disposeCallbacks_;
    std::vector<ProviderSubscription> subscriptions_;
    std::vector<std::shared_ptr<KeepAliveToken>> keepAliveTokens_;
};

}  // namespace quorvel::detail
