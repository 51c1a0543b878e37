#include "core/router/router_refresh_notifier.h"

#include <algorithm>
#include <utility>

namespace quorvel::router {

RouterRefreshNotifier::RouterRefreshNotifier(Scheduler& scheduler) : scheduler_(scheduler) {}

RouterRefreshNotifier::~RouterRefreshNotifier() {
    dispose();
}

void RouterRefreshNotifier::notify() {
    if (*disposed_ || *pending_) {
        return;
    }
    *pending_ = true;
    // The delivery holds the flags, not the notifier: a notifier gone by then is disposed.
    scheduler_.post([this, pending = pending_, disposed = disposed_] {
        *pending = false;
        if (!*disposed) {
            deliver();
        }
    });
}

void RouterRefreshNotifier::dispose() {
    *disposed_ = true;
    listeners_.clear();
}

Subscription RouterRefreshNotifier::addListener(std::function<void()> listener) {
    const std::uint64_t id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return Subscription([this, id, disposed = disposed_] {
        if (!*disposed) {
            std::erase_if(listeners_, [id](const Listener& entry) { return entry.id == id; });
        }
    });
}

void RouterRefreshNotifier::deliver() {
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        if (*disposed_) {
            return;
        }
        listener.callback();
    }
}

}  // namespace quorvel::router
