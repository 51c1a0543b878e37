#pragma once

// The providers of the offline upload queue. The application overrides
// offlineQueueEnvironmentProvider (scheduler, preferences, document library, cloud start-up
// signal) and offlineQueueJobRecorderProvider (the background job service as a recorder of
// upload jobs).

#include "core/async/scheduler.h"
#include "core/offline_queue/offline_document_library.h"
#include "core/offline_queue/offline_queue_service.h"
#include "core/offline_queue/upload_job_recorder.h"
#include "core/preferences/preferences_store.h"
#include "core/providers/provider.h"
#include "core/providers/stream_provider.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace quorvel {

struct OfflineQueueEnvironment {
    Scheduler* scheduler = nullptr;
    std::shared_ptr<PreferencesStore> preferences;
    // Each service gets a document library of its own.
    std::function<std::shared_ptr<OfflineDocumentLibrary>()> newLibrary;
    OfflineQueueService::CloudSettled cloudSettled;
    // systemLocalNow when empty.
    OfflineQueueService::Clock clock;
};

// Must be overridden.
extern const Provider<OfflineQueueEnvironment> offlineQueueEnvironmentProvider;

// The job history of upload attempts. Without an override reading it fails, and the queue
// then runs without job records.
extern const Provider<std::shared_ptr<UploadJobRecorder>> offlineQueueJobRecorderProvider;

// The service, rebuilt when the connectivity service is; disposing the provider disposes it.
extern const Provider<std::shared_ptr<OfflineQueueService>> offlineQueueServiceProvider;

// Auto-disposed: the queue length after each change (no value yet counts as 0).
extern const StreamProvider<std::size_t> pendingQueueCountProvider;

}  // namespace quorvel
