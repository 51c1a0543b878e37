#include "core/offline_queue/offline_queue_providers.h"

#include "core/connectivity/connectivity_providers.h"

#include <stdexcept>

namespace quorvel {

const Provider<OfflineQueueEnvironment> offlineQueueEnvironmentProvider(
    "offlineQueueEnvironmentProvider", [](Ref&) -> OfflineQueueEnvironment {
        throw std::logic_error("offlineQueueEnvironmentProvider must be overridden at startup");
    });

const Provider<std::shared_ptr<UploadJobRecorder>> offlineQueueJobRecorderProvider(
    "offlineQueueJobRecorderProvider", [](Ref&) -> std::shared_ptr<UploadJobRecorder> {
        throw std::logic_error("offlineQueueJobRecorderProvider must be overridden at startup");
    });

const Provider<std::shared_ptr<OfflineQueueService>> offlineQueueServiceProvider(
    "offlineQueueServiceProvider", [](Ref& ref) {
        const OfflineQueueEnvironment environment = ref.watch(offlineQueueEnvironmentProvider);
        if (environment.scheduler == nullptr || !environment.newLibrary) {
            throw std::logic_error("offlineQueueEnvironmentProvider lacks a scheduler or a document library");
        }
        OfflineQueueService::Dependencies dependencies;
        dependencies.connectivity = ref.watch(connectivityServiceProvider);
        dependencies.preferences = environment.preferences;
        dependencies.library = environment.newLibrary();
        try {
            dependencies.jobs = ref.read(offlineQueueJobRecorderProvider);
        } catch (...) {
            dependencies.jobs = nullptr;  // uploads run without job records
        }
        dependencies.cloudSettled = environment.cloudSettled;
        dependencies.clock = environment.clock;
        auto service = OfflineQueueService::create(*environment.scheduler, std::move(dependencies));
        ref.onDispose([service] { service->dispose(); });
        return service;
    });

const StreamProvider<std::size_t> pendingQueueCountProvider(
    "pendingQueueCountProvider", [](Ref& ref) { return ref.watch(offlineQueueServiceProvider)->pendingCountStream(); },
    autoDispose());

}  // namespace quorvel
