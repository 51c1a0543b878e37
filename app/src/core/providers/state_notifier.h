#pragma once

#include "core/providers/detail/notifier_core.h"
#include "core/providers/provider_listenable.h"

#include <utility>

namespace quorvel {

// Holds a state of T that only the subclass changes. Created by a StateNotifierProvider, which
// publishes every change to its listeners and dependents; setting a state equal (operator==) to
// the current one notifies nobody.
//
//   class Counter : public StateNotifier<int> {
//   public:
//       Counter() : StateNotifier(0) {}
//       void increment() { setState(state() + 1); }
//   };
template <class T>
class StateNotifier : public detail::NotifierCore<T> {
public:
    using StateType = T;

    explicit StateNotifier(T initial) : state_(std::move(initial)) {}
    virtual ~StateNotifier() = default;

protected:
    const T& state() const { return state_; }

    void setState(T next) {
        this->requireMounted();
        if (detail::valuesEqual(state_, next)) {
            return;
        }
        state_ = std::move(next);
        this->notifyListeners(state_);
    }

private:
    friend struct detail::NotifierAccess;

    const T& currentState() const { return state_; }

    T state_;
};

}  // namespace quorvel
