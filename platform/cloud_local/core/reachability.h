#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace quorvel::cloud_local {

// The switch that cuts one client off from the embedded server, so that offline paths can be
// tested: while unreachable, every call of the client's ports fails as the hosted service's
// client fails without a network (database and functions "unavailable", auth
// "network-request-failed", storage "retry-limit-exceeded").
// One per client; the client's ports share it. Single-threaded (the scheduler's thread).
class Reachability {
public:
    using Listener = std::function<void(bool unreachable)>;
    using ListenerId = std::uint64_t;

    bool unreachable() const { return unreachable_; }
    // Tells every listener when the state changes.
    void setUnreachable(bool unreachable);

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

private:
    bool unreachable_ = false;
    ListenerId nextId_ = 1;
    std::map<ListenerId, Listener> listeners_;
};

}  // namespace quorvel::cloud_local
