#include "core/providers/detail/element_base.h"

#include "core/providers/provider_container.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvel::detail {

// Marks the element as building and puts it on the container tree's build stack, which names
// the providers of a dependency cycle.
class ElementBase::BuildScope {
public:
    explicit BuildScope(ElementBase& element) : element_(element), stack_(element.owner_->root_->buildStack_) {
        element_.building_ = true;
        stack_.push_back(&element_);
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() {
        stack_.pop_back();
        element_.building_ = false;
    }

private:
    ElementBase& element_;
    std::vector<ElementBase*>& stack_;
};

ElementBase::ElementBase(ProviderContainer& owner, const ProviderBase& definition)
    : owner_(&owner), identity_(definition.identity()), sequence_(owner.root_->nextSequence_++) {}

ElementBase::~ElementBase() = default;

void ElementBase::ensureFresh() {
    if (disposed_) {
        throw std::logic_error("provider '" + name() + "' was used after its state was disposed");
    }
    if (building_) {
        throwCycle();
    }
    if (freshness_ == Freshness::Fresh) {
        return;
    }
    if (freshness_ == Freshness::MayHaveChanged) {
        const std::uint64_t generation = generation_;
        // By index: a listener notified while a dependency rebuilds may rebuild this element.
        for (std::size_t i = 0; i < dependencies_.size(); ++i) {
            dependencies_[i].element->ensureFresh();
            if (generation_ != generation || freshness_ == Freshness::Fresh) {
                return;
            }
            if (changedSinceSeen(dependencies_[i])) {
                rebuild();
                return;
            }
        }
        freshness_ = Freshness::Fresh;
        return;
    }
    rebuild();
}

bool ElementBase::changedSinceSeen(const DependencyRecord& record) const {
    if (record.element->version() == record.seenVersion) {
        return false;
    }
    return !(record.unchanged && record.unchanged());
}

void ElementBase::rebuild() {
    FirstError errors;
    const std::vector<ElementBase*> former = releaseBuild(errors);
    ++generation_;
    freshness_ = Freshness::Fresh;
    invalidatedWhileBuilding_ = false;
    changedWhileBuilding_ = false;
    {
        const BuildScope scope(*this);
        buildState();
    }
    if (invalidatedWhileBuilding_ || changedWhileBuilding_) {
        freshness_ = invalidatedWhileBuilding_ ? Freshness::Invalid : Freshness::MayHaveChanged;
        markDependentsMayHaveChanged();
        enqueueIfListened();
    }
    // What this build stopped watching may have lost its last dependent.
    for (ElementBase* dependency : former) {
        dependency->scheduleDisposeCheck();
    }
    scheduleDisposeCheck();
    errors.run([&] { commitState(); });
    errors.rethrow();
}

std::vector<ElementBase*> ElementBase::releaseBuild(FirstError& errors) {
    auto callbacks = std::exchange(disposeCallbacks_, {});
    for (auto& callback : callbacks) {
        errors.run(callback);
    }
    auto subscriptions = std::exchange(subscriptions_, {});
    for (auto& subscription : subscriptions) {
        errors.run([&] { subscription.cancel(); });
    }
    keepAliveTokens_.clear();

    std::vector<ElementBase*> former;
    for (const DependencyRecord& record : dependencies_) {
        if (std::find(former.begin(), former.end(), record.element) == former.end()) {
            former.push_back(record.element);
        }
    }
    dependencies_.clear();
    for (ElementBase* dependency : former) {
        auto& list = dependency->dependents_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    return former;
}

void ElementBase::invalidate() {
    if (disposed_) {
        return;
    }
    if (building_) {
        invalidatedWhileBuilding_ = true;
        return;
    }
    if (freshness_ == Freshness::Invalid) {
        return;
    }
    freshness_ = Freshness::Invalid;
    markDependentsMayHaveChanged();
    enqueueIfListened();
}

void ElementBase::markMayHaveChanged() {
    if (disposed_) {
        return;
    }
    if (building_) {
        changedWhileBuilding_ = true;
        return;
    }
    if (freshness_ != Freshness::Fresh) {
        return;  // dependents were marked when it stopped being fresh
    }
    freshness_ = Freshness::MayHaveChanged;
    markDependentsMayHaveChanged();
    enqueueIfListened();
}

void ElementBase::markDependentsMayHaveChanged() {
    for (std::size_t i = 0; i < dependents_.size(); ++i) {
        dependents_[i]->markMayHaveChanged();
    }
}

void ElementBase::enqueueIfListened() {
    if (!listeners_.empty()) {
        owner_->root_->scheduleRefresh(weak_from_this());
    }
}

void ElementBase::throwCycle() const {
    const auto& stack = owner_->root_->buildStack_;
    auto start = std::find(stack.begin(), stack.end(), this);
    std::string chain;
    for (auto it = start; it != stack.end(); ++it) {
        chain += (*it)->name() + " -> ";
    }
    chain += name();
    throw std::logic_error("dependency cycle between providers: " + chain);
}

void ElementBase::checkMayUse(const ProviderBase& target) const {
    if (!info().declaresDependencies || target.key().id == key().id || info().mayUse(target.key().id)) {
        return;
    }
    throw std::logic_error("provider '" + name() + "' used '" + target.name() +
                           "', which is not among its declared dependencies");
}

void ElementBase::addDependency(ElementBase& target, std::function<bool()> unchanged) {
    dependencies_.push_back(DependencyRecord{&target, target.version(), std::move(unchanged)});
    if (std::find(target.dependents_.begin(), target.dependents_.end(), this) == target.dependents_.end()) {
        target.dependents_.push_back(this);
    }
    if (!target.isFresh()) {
        // It changed while something was building; look at it again after this build.
        changedWhileBuilding_ = true;
    }
}

void ElementBase::addListener(std::shared_ptr<ListenerNode> node) {
    node->element = weak_from_this();
    listeners_.push_back(std::move(node));
}

void ElementBase::cancelListener(ListenerNode& node) {
    runAsOperation([&] {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [&](const auto& candidate) { return candidate.get() == &node; }),
                         listeners_.end());
        scheduleDisposeCheck();
    });
}

std::vector<std::shared_ptr<ListenerNode>> ElementBase::activeListeners() const {
    std::vector<std::shared_ptr<ListenerNode>> active;
    active.reserve(listeners_.size());
    for (const auto& node : listeners_) {
        if (!node->cancelled) {
            active.push_back(node);
        }
    }
    return active;
}

void ElementBase::addDisposeCallback(std::function<void()> callback) {
    disposeCallbacks_.push_back(std::move(callback));
}

void ElementBase::keepSubscription(ProviderSubscription subscription) {
    subscriptions_.push_back(std::move(subscription));
}

KeepAliveLink ElementBase::keepAlive() {
    auto token = std::make_shared<KeepAliveToken>();
    token->element = weak_from_this();
    keepAliveTokens_.push_back(token);
    return KeepAliveLink(token);
}

void ElementBase::closeKeepAlive(const KeepAliveToken& token) {
    runAsOperation([&] {
        keepAliveTokens_.erase(std::remove_if(keepAliveTokens_.begin(), keepAliveTokens_.end(),
                                              [&](const auto& candidate) { return candidate.get() == &token; }),
                               keepAliveTokens_.end());
        scheduleDisposeCheck();
    });
}

void ElementBase::scheduleDisposeCheck() {
    // While its container is disposed, everything goes anyway (and its scheduler may be gone).
    if (info().autoDispose && !disposed_ && !owner_->disposed_) {
        owner_->scheduleDisposeCheck(weak_from_this());
    }
}

bool ElementBase::isUnused() const {
    return info().autoDispose && !disposed_ && !building_ && listeners_.empty() && dependents_.empty() &&
           keepAliveTokens_.empty();
}

void ElementBase::dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    FirstError errors;
    for (ElementBase* dependency : releaseBuild(errors)) {
        dependency->scheduleDisposeCheck();
    }
    // Normally empty: dependents go first. If not, they forget this element and rebuild.
    for (ElementBase* dependent : std::exchange(dependents_, {})) {
        auto& records = dependent->dependencies_;
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&](const DependencyRecord& record) { return record.element == this; }),
                      records.end());
        dependent->invalidate();
    }
    for (const auto& node : std::exchange(listeners_, {})) {
        node->cancelled = true;
    }
    errors.rethrow();
}

void ElementBase::runAsOperation(const std::function<void()>& body) {
    if (owner_->disposed_) {
        body();  // the container is going away: nothing left to refresh
        return;
    }
    owner_->runOperation(body);
}

}  // namespace quorvel::detail
