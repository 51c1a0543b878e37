#pragma once

#include "core/providers/detail/element_base.h"
#include "core/providers/detail/first_error.h"
#include "core/providers/detail/provider_of.h"
#include "core/providers/detail/state_handle.h"
#include "core/providers/ref.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel::detail {

template <class S>
struct StateListener final : ListenerNode {
    // previous is null for the first state and after an error.
    std::function<void(const S* previous, const S& next)> onChange;
};

// The typed state of one provider in one container: a value or the error its build threw.
template <class S>
class Element final : public ElementBase {
public:
    Element(ProviderContainer& owner, ProviderOf<S> definition)
        : ElementBase(owner, definition), definition_(std::move(definition)) {}

    bool hasError() const override { return error_ != nullptr; }
    std::exception_ptr error() const { return error_; }

    // Use after ensureFresh(): the state, or the build's error rethrown.
    const S& requireState() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
        if (!state_.has_value()) {
            throw std::logic_error("provider '" + name() + "' has no state yet");
        }
        return *state_;
    }

    const S* stateOrNull() const { return state_.has_value() ? &*state_ : nullptr; }

    // A change from outside the build (see StateHandle::set).
    void setFromHandle(S next) {
        if (isBuilding()) {
            throw std::logic_error("provider '" + name() + "' set its state while building; a build returns its state");
        }
        runAsOperation([&] { publish(std::move(next), DependentsMarked::No); });
    }

protected:
    void buildState() override {
        Ref ref(weak_from_this());
        const StateHandle<S> handle(std::static_pointer_cast<Element<S>>(shared_from_this()), generation());
        pending_.reset();
        pendingError_ = nullptr;
        try {
            pending_.emplace(definition_.stateBuild()(ref, handle));
        } catch (...) {
            pendingError_ = std::current_exception();
        }
    }

    void commitState() override {
        if (pendingError_) {
            state_.reset();
            error_ = std::exchange(pendingError_, nullptr);
            bumpVersion();
            notifyError(error_);
            return;
        }
        S next = std::move(*pending_);
        pending_.reset();
        // A rebuild happens because dependents were already marked, or on first use.
        publish(std::move(next), DependentsMarked::Yes);
    }

private:
    enum class DependentsMarked { No, Yes };

    void publish(S next, DependentsMarked marked) {
        const bool changed = error_ != nullptr || !state_.has_value() || !valuesEqual(*state_, next);
        std::optional<S> previous = std::exchange(state_, std::move(next));
        error_ = nullptr;
        if (!changed) {
            return;
        }
        bumpVersion();
        if (marked == DependentsMarked::No) {
            markDependentsMayHaveChanged();
        }
        notifyChange(previous.has_value() ? &*previous : nullptr, *state_);
    }

    void notifyChange(const S* previous, const S& next) {
        const auto keepAlive = shared_from_this();
        FirstError errors;
        for (const auto& node : activeListeners()) {
            if (!node->cancelled) {
                errors.run([&] { static_cast<StateListener<S>&>(*node).onChange(previous, next); });
            }
        }
        errors.rethrow();
    }

    void notifyError(const std::exception_ptr& error) {
        const auto keepAlive = shared_from_this();
        FirstError errors;
        for (const auto& node : activeListeners()) {
            if (!node->cancelled && node->onError) {
                errors.run([&] { node->onError(error); });
            }
        }
        errors.rethrow();
    }

    ProviderOf<S> definition_;
    std::optional<S> state_;
    std::exception_ptr error_;
    std::optional<S> pending_;
    std::exception_ptr pendingError_;
};

template <class S>
std::shared_ptr<ElementBase> ProviderOf<S>::createElement(ProviderContainer& owner) const {
    return std::make_shared<Element<S>>(owner, *this);
}

template <class S>
const S* StateHandle<S>::current() const {
    const auto element = element_.lock();
    if (!element || element->isDisposed() || element->generation() != generation_) {
        return nullptr;
    }
    return element->stateOrNull();
}

template <class S>
bool StateHandle<S>::set(S next) const {
    const auto element = element_.lock();
    if (!element || element->isDisposed() || element->generation() != generation_) {
        return false;
    }
    element->setFromHandle(std::move(next));
    return true;
}

}  // namespace quorvel::detail
