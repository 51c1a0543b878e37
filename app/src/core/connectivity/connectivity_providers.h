#pragma once

// The providers through which features read the connectivity state. The application
// overrides connectivitySchedulerProvider with the UI scheduler and connectivityPluginProvider
// with the process's one plugin handle (QtConnectivityPlugin).

#include "core/async/scheduler.h"
#include "core/connectivity/connectivity_plugin.h"
#include "core/connectivity/connectivity_service.h"
#include "core/connectivity/connectivity_status.h"
#include "core/providers/provider.h"
#include "core/providers/stream_provider.h"

#include <memory>

namespace quorvel {

// The UI thread's scheduler; must be overridden.
extern const Provider<Scheduler*> connectivitySchedulerProvider;

// The process's connectivity plugin; must be overridden.
extern const Provider<std::shared_ptr<ConnectivityPlugin>> connectivityPluginProvider;

// The one ConnectivityService, kept alive; disposing the provider disposes the service.
extern const Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider;

// Auto-disposed: the service's statusStream.
extern const StreamProvider<ConnectivityStatus> connectivityStatusProvider;

// Auto-disposed: false only when the latest status (the stream's latest value, else the
// service's status) is disconnected; unknown counts as online.
extern const Provider<bool> isOnlineProvider;

}  // namespace quorvel
