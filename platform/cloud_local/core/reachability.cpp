#include "cloud_local/core/reachability.h"

#include <utility>
#include <vector>

namespace quorvel::cloud_local {

void Reachability::setUnreachable(bool unreachable) {
    if (unreachable == unreachable_) {
        return;
    }
    unreachable_ = unreachable;
    // A listener may add or remove listeners while it runs.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_) {
        ids.push_back(id);
    }
    for (const ListenerId id : ids) {
        const auto found = listeners_.find(id);
        if (found != listeners_.end()) {
            const Listener listener = found->second;
            listener(unreachable_);
        }
    }
}

Reachability::ListenerId Reachability::addListener(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Reachability::removeListener(ListenerId id) { listeners_.erase(id); }

}  // namespace quorvel::cloud_local
