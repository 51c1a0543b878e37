#pragma once

// Makes the router run its redirect again when the sign-in state, the onboarding slides or the
// splash animation change. Notifications are coalesced: any number of notify() calls before the
// delivery cause one notification, which never happens inside notify() itself (so a change during
// a build does not re-enter the router).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/async/scheduler.h"
#include "core/async/subscription.h"

namespace quorvel::router {

class RouterRefreshNotifier {
public:
    explicit RouterRefreshNotifier(Scheduler& scheduler);
    RouterRefreshNotifier(const RouterRefreshNotifier&) = delete;
    RouterRefreshNotifier& operator=(const RouterRefreshNotifier&) = delete;
    ~RouterRefreshNotifier();

    // Schedules one notification unless one is pending or the notifier is disposed. Delivery is a
    // posted scheduler task (the first frame and a microtask are both the next turn of the loop
    // here); it clears `pending` and notifies unless disposed by then.
    void notify();
    // Sets `disposed` and drops the listeners; later notify() calls do nothing.
    void dispose();

    bool pending() const { return *pending_; }
    bool disposed() const { return *disposed_; }

    Subscription addListener(std::function<void()> listener);

private:
    struct Listener {
        std::uint64_t id;
        std::function<void()> callback;
    };
    void deliver();

    Scheduler& scheduler_;
    // Shared with the posted delivery, which may run after the notifier is gone.
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
    std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
    std::uint64_t nextId_ = 1;
    std::vector<Listener> listeners_;
};

}  // namespace quorvel::router
