#include "core/providers/provider_container.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace quorvel {

ProviderContainer::ProviderContainer() : ProviderContainer(nullptr, {}, nullptr) {}

ProviderContainer::ProviderContainer(std::vector<Override> overrides, Scheduler* scheduler)
    : ProviderContainer(nullptr, std::move(overrides), scheduler) {}

ProviderContainer::ProviderContainer(Scheduler& scheduler, std::vector<Override> overrides)
    : ProviderContainer(nullptr, std::move(overrides), &scheduler) {}

ProviderContainer::ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides)
    : ProviderContainer(&parent, std::move(overrides), nullptr) {}

ProviderContainer::ProviderContainer(ProviderContainer* parent, std::vector<Override> overrides, Scheduler* scheduler)
    : parent_(parent), scheduler_(scheduler) {
    if (parent_ != nullptr) {
        parent_->requireUsable();
        root_ = parent_->root_;
        if (scheduler_ == nullptr) {
            scheduler_ = parent_->scheduler_;
        }
    }
    for (const Override& override : overrides) {
        const detail::OverrideEntry& entry = override.entry();
        const bool duplicate = std::any_of(overrides_.begin(), overrides_.end(), [&](const auto& existing) {
            return existing.wholeFamily == entry.wholeFamily && existing.key == entry.key;
        });
        if (duplicate) {
            throw std::logic_error("provider overridden twice in one container (id " + std::to_string(entry.key.id) +
                                   ")");
        }
        overrides_.push_back(entry);
    }
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
}

ProviderContainer::~ProviderContainer() {
    dispose();
}

void ProviderContainer::requireUsable() const {
    if (disposed_) {
        throw std::logic_error("ProviderContainer used after it was disposed");
    }
}

const detail::OverrideEntry* ProviderContainer::findOverride(const detail::ProviderKey& key) const {
    const detail::OverrideEntry* familyMatch = nullptr;
    for (const auto& entry : overrides_) {
        if (entry.wholeFamily) {
            if (key.arg != nullptr && entry.key.id == key.id) {
                familyMatch = &entry;
            }
        } else if (entry.key == key) {
            return &entry;  // a member's own override beats its family's
        }
    }
    return familyMatch;
}

bool ProviderContainer::scopesByDependencies(const detail::ProviderInfo& info) const {
    if (!info.declaresDependencies) {
        return false;
    }
    return std::any_of(overrides_.begin(), overrides_.end(),
                       [&](const detail::OverrideEntry& entry) { return info.mayUse(entry.key.id); });
}

const ProviderContainer& ProviderContainer::ownerFor(const ProviderBase& provider) const {
    const ProviderContainer* container = this;
    while (container->parent_ != nullptr) {
        if (container->elements_.contains(provider.key()) || container->findOverride(provider.key()) != nullptr ||
            container->scopesByDependencies(provider.info())) {
            return *container;
        }
        container = container->parent_;
    }
    return *container;
}

detail::ElementBase& ProviderContainer::obtainElement(const ProviderBase& provider) {
    requireUsable();
    auto& owner = const_cast<ProviderContainer&>(ownerFor(provider));
    if (auto found = owner.elements_.find(provider.key()); found != owner.elements_.end()) {
        return *found->second;
    }
    std::shared_ptr<const ProviderBase> replacement;
    const ProviderBase* definition = &provider;
    if (const auto* entry = owner.findOverride(provider.key()); entry != nullptr && entry->definition) {
        replacement = entry->definition(provider);
        definition = replacement.get();
    }
    auto element = definition->createElement(owner);
    owner.elements_.emplace(provider.key(), element);
    return *element;
}

bool ProviderContainer::shadows(const detail::ElementBase& element) const {
    return findOverride(element.key()) != nullptr || scopesByDependencies(element.info());
}

void ProviderContainer::verifyScope(const detail::ElementBase& element) const {
    std::vector<const ProviderContainer*> between;
    for (const ProviderContainer* container = this; container != nullptr && container != &element.container();
         container = container->parent_) {
        if (!container->overrides_.empty()) {
            between.push_back(container);
        }
    }
    if (between.empty()) {
        return;
    }
    std::unordered_set<const detail::ElementBase*> seen{&element};
    std::vector<const detail::ElementBase*> pending{&element};
    while (!pending.empty()) {
        const detail::ElementBase* current = pending.back();
        pending.pop_back();
        current->forEachDependency([&](const detail::ElementBase& dependency) {
            for (const ProviderContainer* container : between) {
                if (container->shadows(dependency)) {
                    throw std::logic_error("provider '" + element.name() + "' depends on '" + dependency.name() +
                                           "', which a child container overrides; declare it in the dependencies "
                                           "of '" +
                                           element.name() + "' so that it is evaluated there");
                }
            }
            if (seen.insert(&dependency).second) {
                pending.push_back(&dependency);
            }
        });
    }
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
    runOperation([&] {
        const ProviderContainer& owner = ownerFor(provider);
        if (auto found = owner.elements_.find(provider.key()); found != owner.elements_.end()) {
            found->second->invalidate();
        }
    });
}

void ProviderContainer::invalidateFamily(std::uint64_t id) {
    runOperation([&] {
        for (ProviderContainer* container = this; container != nullptr; container = container->parent_) {
            for (auto& [key, element] : container->elements_) {
                if (key.id == id) {
                    element->invalidate();
                }
            }
        }
    });
}

void ProviderContainer::invalidateElement(detail::ElementBase& element) {
    runOperation([&] { element.invalidate(); });
}

bool ProviderContainer::exists(const ProviderBase& provider) const {
    requireUsable();
    return ownerFor(provider).elements_.contains(provider.key());
}

void ProviderContainer::scheduleRefresh(std::weak_ptr<detail::ElementBase> element) {
    refreshQueue_.push_back(std::move(element));
}

void ProviderContainer::scheduleDisposeCheck(std::weak_ptr<detail::ElementBase> element) {
    if (scheduler_ != nullptr) {
        scheduler_->post([element = std::move(element)] {
            if (const auto locked = element.lock(); locked && !locked->container().isDisposed()) {
                locked->container().runOperation([&] { locked->container().disposeIfUnused(*locked); });
            }
        });
        return;
    }
    root_->disposeChecks_.push_back(std::move(element));
}

void ProviderContainer::disposeIfUnused(detail::ElementBase& element) {
    if (!element.isUnused()) {
        return;
    }
    const auto keep = element.shared_from_this();
    detail::FirstError errors;
    errors.run([&] { element.dispose(); });
    elements_.erase(element.key());
    errors.rethrow();
}

void ProviderContainer::drain() {
    detail::FirstError errors;
    while (!refreshQueue_.empty() || !disposeChecks_.empty()) {
        while (!refreshQueue_.empty()) {
            const auto element = refreshQueue_.front().lock();
            refreshQueue_.pop_front();
            if (element && !element->isDisposed() && !element->isFresh() && element->hasListeners()) {
                errors.run([&] { element->ensureFresh(); });
            }
        }
        if (!disposeChecks_.empty()) {
            const auto element = disposeChecks_.front().lock();
            disposeChecks_.pop_front();
            if (element && !element->container().isDisposed()) {
                errors.run([&] { element->container().disposeIfUnused(*element); });
            }
        }
    }
    errors.rethrow();
}

void ProviderContainer::dispose() {
    if (disposed_) {
        return;
    }
    detail::FirstError errors;
    for (ProviderContainer* child : std::vector<ProviderContainer*>(children_)) {
        errors.run([&] { child->dispose(); });
    }
    disposed_ = true;

    std::vector<std::shared_ptr<detail::ElementBase>> remaining;
    remaining.reserve(elements_.size());
    for (auto& [key, element] : elements_) {
        remaining.push_back(element);
    }
    std::sort(remaining.begin(), remaining.end(),
              [](const auto& a, const auto& b) { return a->sequence() > b->sequence(); });
    while (!remaining.empty()) {
        // Latest first, but never before something that still depends on it.
        auto next = std::find_if(remaining.begin(), remaining.end(),
                                 [](const auto& element) { return !element->hasDependents(); });
        if (next == remaining.end()) {
            next = remaining.begin();
        }
        const auto element = *next;
        remaining.erase(next);
        errors.run([&] { element->dispose(); });
    }
    elements_.clear();

    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The parent's auto-dispose providers may have lost their last dependent here.
        if (!root_->disposed_ && root_->operationDepth_ == 0) {
            errors.run([&] {
                OperationScope scope(*root_);
                scope.finish();
            });
        }
    } else {
        refreshQueue_.clear();
        disposeChecks_.clear();
    }
    errors.rethrow();
}

}  // namespace quorvel
