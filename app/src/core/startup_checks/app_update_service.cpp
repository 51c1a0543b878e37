#include "core/startup_checks/app_update_service.h"

namespace quorvel::startup_checks {

AppUpdateService& AppUpdateService::instance() {
    static AppUpdateService service;
    return service;
}

Future<void> AppUpdateService::initialize(Scheduler& scheduler) {
    return makeReadyFuture(scheduler);
}

}  // namespace quorvel::startup_checks
