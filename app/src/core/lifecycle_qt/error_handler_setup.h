#pragma once

namespace quorvel {

class AppErrorHandlers;
class GuardedApplication;
class QtScheduler;
class Scheduler;

// Connects the error handlers to the catch points of this process, once, early in the boot:
// Qt's event dispatch (when the application object is a GuardedApplication), the worker error
// listener, and the scheduler's uncaught callback errors. Channel handlers are guarded one by one
// (guardMethodCallHandler with handlePlatformError). Either hook may be null when the module
// cannot reach it; errors there then keep their default report (qCritical).
//
// The handlers must outlive the process's use of the hooks.
void setupErrorHandlers(AppErrorHandlers& handlers, Scheduler& uiScheduler, QtScheduler* schedulerHook,
                        GuardedApplication* dispatchHook);

}  // namespace quorvel
