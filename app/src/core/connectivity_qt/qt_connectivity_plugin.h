#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/connectivity/connectivity_plugin.h"

#include <memory>
#include <optional>

class QObject;

namespace quorvel {

// What Qt's reachability means as a connectivity report: reaching anything (the internet, the
// site or the local network) is `other`, disconnected is `none`, and unknown is an empty
// report: the plugin cannot tell.
enum class QtReachability { unknown, disconnected, local, site, online };
ConnectionKinds connectionKindsForReachability(QtReachability reachability);

// The connectivity plugin over QNetworkInformation. Loads the platform's reachability backend
// once; without one every check answers an empty report and no change is ever sent. Create,
// use and destroy it on the thread of the Qt event loop (the UI thread), after the
// application object exists.
class QtConnectivityPlugin final : public ConnectivityPlugin {
public:
    explicit QtConnectivityPlugin(Scheduler& scheduler);
    QtConnectivityPlugin(const QtConnectivityPlugin&) = delete;
    QtConnectivityPlugin& operator=(const QtConnectivityPlugin&) = delete;
    ~QtConnectivityPlugin() override;

    // Whether a reachability backend was loaded.
    bool hasBackend() const { return hasBackend_; }

    Future<ConnectionKinds> checkConnectivity() override;
    Stream<ConnectionKinds> connectivityChanges() override;

private:
    void onReachability(QtReachability reachability);

    Scheduler& scheduler_;
    StreamController<ConnectionKinds> changes_;
    std::unique_ptr<QObject> context_;
    std::optional<ConnectionKinds> lastReport_;
    bool hasBackend_ = false;
};

}  // namespace quorvel
