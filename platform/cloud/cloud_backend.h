#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud {

// Starting the cloud backend, as the boot does it: initialise the SDK with the module's client
// options, then give the document database its settings. The embedded backend implements it;
// until it exists, NoCloudBackend stands in and the application runs without the backend.
class CloudBackend {
public:
    virtual ~CloudBackend() = default;

    // Initialises the default app; one call per process. Fails when the backend cannot start.
    virtual Future<void> initialize() = 0;
    // The document database's settings: on-disk offline persistence on or off, the cache
    // without a size limit. Only after a successful initialize().
    virtual Future<void> configure(bool persistenceEnabled) = 0;
};

// The backend of a build without one: initialize() fails at once with the BackendFailure
// "[core/no-app] no backend configured", so the application starts without waiting for it.
class NoCloudBackend final : public CloudBackend {
public:
    // The scheduler must outlive the futures.
    explicit NoCloudBackend(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<void> initialize() override;
    Future<void> configure(bool persistenceEnabled) override;

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel::cloud
