#pragma once

#include "core/providers/detail/notifier_core.h"
#include "core/providers/provider_listenable.h"
#include "core/providers/ref.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace quorvel {

// A notifier whose initial state comes from build(), which may watch other providers through
// ref(); when one of them changes, the NotifierProvider creates a new notifier and builds again.
// ref() stays usable afterwards (in methods, also asynchronous ones) while mounted().
template <class T>
class Notifier : public detail::NotifierCore<T> {
public:
    using StateType = T;

    Notifier() = default;
    virtual ~Notifier() = default;

protected:
    virtual T build() = 0;

    // Throws std::logic_error before the provider attached it.
    const Ref& ref() const {
        if (!ref_.has_value()) {
            throw std::logic_error("Notifier::ref() before its provider built it");
        }
        return *ref_;
    }

    // Throws std::logic_error before build() returned.
    const T& state() const {
        if (!state_.has_value()) {
            throw std::logic_error("Notifier::state() before build() returned");
        }
        return *state_;
    }

    // Notifies unless equal (operator==) to the current state.
    void setState(T next) {
        this->requireMounted();
        if (!state_.has_value()) {
            throw std::logic_error("Notifier::setState() during build(); return the state instead");
        }
        if (detail::valuesEqual(*state_, next)) {
            return;
        }
        state_ = std::move(next);
        this->notifyListeners(*state_);
    }

private:
    friend struct detail::NotifierAccess;

    T runBuild(Ref& ref) {
        ref_ = ref;
        T initial = build();
        state_ = initial;
        return initial;
    }

    std::optional<Ref> ref_;
    std::optional<T> state_;
};

}  // namespace quorvel
