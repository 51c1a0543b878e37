#include "core/lifecycle_qt/error_handler_setup.h"

#include <exception>
#include <optional>

#include "core/async_qt/qt_scheduler.h"
#include "core/lifecycle/app_error_handlers.h"
#include "core/lifecycle/worker_error_listener.h"
#include "core/lifecycle_qt/event_dispatch_guard.h"

namespace quorvel {

void setupErrorHandlers(AppErrorHandlers& handlers, Scheduler& uiScheduler, QtScheduler* schedulerHook,
                        GuardedApplication* dispatchHook) {
    if (dispatchHook != nullptr) {
        dispatchHook->setDispatchErrorHandler(
            [&handlers](const ToolkitErrorReport& report) { handlers.handleToolkitError(report); });
    }
    installWorkerErrorListener(uiScheduler, handlers);
    if (schedulerHook != nullptr) {
        schedulerHook->setExceptionHandler(
            [&handlers](std::exception_ptr error) { handlers.handleZoneError(std::move(error), std::nullopt); });
    }
}

}  // namespace quorvel
