#include "core/connectivity/connectivity_providers.h"

#include <stdexcept>

namespace quorvel {

const Provider<Scheduler*> connectivitySchedulerProvider("connectivitySchedulerProvider", [](Ref&) -> Scheduler* {
    throw std::logic_error("connectivitySchedulerProvider must be overridden with the UI scheduler");
});

const Provider<std::shared_ptr<ConnectivityPlugin>> connectivityPluginProvider(
    "connectivityPluginProvider", [](Ref&) -> std::shared_ptr<ConnectivityPlugin> {
        throw std::logic_error("connectivityPluginProvider must be overridden with the connectivity plugin");
    });

const Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider(
    "connectivityServiceProvider", [](Ref& ref) {
        Scheduler* scheduler = ref.watch(connectivitySchedulerProvider);
        auto service = std::make_shared<ConnectivityService>(*scheduler, ref.watch(connectivityPluginProvider));
        ref.onDispose([service] { service->dispose(); });
        return service;
    });

const StreamProvider<ConnectivityStatus> connectivityStatusProvider(
    "connectivityStatusProvider", [](Ref& ref) { return ref.watch(connectivityServiceProvider)->statusStream(); },
    autoDispose());

const Provider<bool> isOnlineProvider(
    "isOnlineProvider",
    [](Ref& ref) {
        const auto service = ref.watch(connectivityServiceProvider);
        const AsyncValue<ConnectivityStatus> latest = ref.watch(connectivityStatusProvider);
        const ConnectivityStatus* delivered = latest.valueOrNull();
        const ConnectivityStatus status = delivered != nullptr ? *delivered : service->status();
        return status != ConnectivityStatus::disconnected;
    },
    autoDispose());

}  // namespace quorvel
