#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::startup_checks {

// The process-wide update service that start-up initialises, in the background, once the cloud
// backend has come up. On this desktop it does nothing: the application's own updates belong to
// the desktop updater.
class AppUpdateService {
public:
    // The one instance, created on first use.
    static AppUpdateService& instance();

    // Completes at once.
    Future<void> initialize(Scheduler& scheduler);

private:
    AppUpdateService() = default;
};

}  // namespace quorvel::startup_checks
