#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/connectivity/connection_kind.h"
#include "core/connectivity/connectivity_plugin.h"
#include "core/connectivity/connectivity_status.h"
#include "shared/utils/debug_trace.h"

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel {

// The one app-wide answer to whether the device is online. It asks the plugin once when it is
// created, then follows the plugin's change reports. It never pings a server: "connected" only
// means that the system reports a usable network connection.
//
// Use on the scheduler's thread. A check still pending when the service goes answers
// `unknown` when it settles and changes nothing.
class ConnectivityService {
public:
    // A source of connection reports.
    using Probe = std::function<Future<ConnectionKinds>()>;

    // How long the first answer of the plugin's one-shot check may take before the interface
    // probe answers in its place.
    static constexpr std::chrono::seconds kProbeBudget{10};

    // Subscribes to the plugin's change reports, then starts a check without waiting for it.
    // `interfaceProbe` defaults to probeNetworkInterfaces.
    ConnectivityService(Scheduler& scheduler, std::shared_ptr<ConnectivityPlugin> plugin, Probe interfaceProbe = {},
                        DebugTraceSink trace = debugTraceSink());
    ConnectivityService(const ConnectivityService&) = delete;
    ConnectivityService& operator=(const ConnectivityService&) = delete;
    // Disposes.
    ~ConnectivityService();

    // The current status; `unknown` until the first usable report.
    ConnectivityStatus status() const;

    // A stream whose listeners first receive the status as it was when the stream was made,
    // then every change; it ends when the service is disposed. Listen before control returns
    // to the event loop: the first value is sent then.
    Stream<ConnectivityStatus> statusStream();

    // Asks the plugin (or, past kProbeBudget, the interface probe) and answers the status
    // after applying the report. Never fails: on a failure it writes the debug trace
    // "Error checking connectivity: <error>" and answers the unchanged status.
    Future<ConnectivityStatus> checkConnectivity();

    // Empty: unknown; any entry other than none: connected; only none: disconnected.
    static ConnectivityStatus statusFromResults(const ConnectionKinds& kinds);

    // Runs `probe` under an error guard and settles the answer exactly once: with the probe's
    // report, or with its failure (a throw, an invalid future or a failed future). There is no
    // time limit: a probe that never answers leaves the answer pending.
    static Future<ConnectionKinds> guardedProbe(Scheduler& scheduler, const Probe& probe);

    // Cancels the budget timers and the subscription to the plugin and ends every status
    // stream. Idempotent. The shared plugin stays open.
    void dispose();

private:
    class Core;
    std::shared_ptr<Core> core_;
};

}  // namespace quorvel
