#pragma once

#include "core/async/future.h"
#include "core/async/stream.h"
#include "core/connectivity/connection_kind.h"

namespace quorvel {

// Port to the operating system's view of the network. One handle per process, shared by its
// users; nobody but its owner closes it. Production: QtConnectivityPlugin; tests:
// FakeConnectivityPlugin.
class ConnectivityPlugin {
public:
    virtual ~ConnectivityPlugin() = default;

    // One-shot check: the connections the system reports now (empty when it cannot tell).
    virtual Future<ConnectionKinds> checkConnectivity() = 0;

    // Every later report. A report equal to the previous one, element by element, is not sent.
    virtual Stream<ConnectionKinds> connectivityChanges() = 0;
};

}  // namespace quorvel
