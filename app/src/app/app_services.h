#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/cloud_backend.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/boot/ai_call_guard.h"
#include "core/boot/deferred_startup.h"
#include "core/boot/launch_probe.h"
#include "core/connectivity/connectivity_plugin.h"
#include "core/lifecycle/window_manager.h"
#include "core/preferences/preferences_store.h"
#include "shared/styles/brightness.h"

class QApplication;
class QWidget;

namespace quorvel {
class AppErrorHandlers;
class AppLogger;
class AppShutdownCoordinator;
class TelemetryGate;
namespace policy {
class EnterprisePolicyService;
}
}  // namespace quorvel

namespace quorvel::app {

// The long-lived services one run of the module is assembled from. The process's set
// (processAppServices) uses the process-wide instances and the desktop's adapters; a test
// builds a set of its own over test doubles. Pointers are borrowed and outlive the module.
struct AppServices {
    AppLogger* logger = nullptr;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<cloud::CloudBackend> cloudBackend;
    // The process's firebaseAvailable flag.
    std::function<void(bool)> setBackendAvailable;
    std::function<bool()> backendAvailable;
    std::shared_ptr<ConnectivityPlugin> connectivity;
    policy::EnterprisePolicyService* policy = nullptr;
    TelemetryGate* telemetry = nullptr;
    boot::DefaultAiCallGuard* aiCallGuard = nullptr;
    AppShutdownCoordinator* shutdown = nullptr;
    std::unique_ptr<WindowManager> windowManager;
    // Null: the toolkit's exit question is not answered.
    std::unique_ptr<ExitRequestSource> exitRequests;
    // The window manager's initialisation, the boot's one guarded step.
    std::function<Future<void>()> initializeWindowManager;
    // Wraps the desktop's file picker in the guarded one (process-wide).
    std::function<void()> installFilePicker;
    boot::LaunchProbe* launchProbe = nullptr;
    // Connects the module's error handlers to the process's catch points (Qt's event dispatch,
    // worker threads, the scheduler); empty: only the boot's and the channels' errors reach them.
    std::function<void(AppErrorHandlers& handlers)> connectErrorHooks;
    bool bootSplash = true;
    // Where the theme is installed; null leaves it as it is.
    QApplication* application = nullptr;
    Brightness platformBrightness = Brightness::light;
    // The work after the first frame; empty steps are not part of this build yet.
    boot::DeferredStartupSteps deferred;
    // Developer console lines (not the log ring).
    std::function<void(const std::string& line)> console;
};

// The set of this process: the preferences file in the application support folder, the
// desktop's window, exit question, connectivity and file dialog adapters, the organisation
// policy, the telemetry gate, the AI call guard and the shutdown coordinator of the process,
// and the embedded cloud backend over the user's data folder. Call once per process, on the UI
// thread, with the module's view.
AppServices processAppServices(Scheduler& scheduler, QWidget* view);

}  // namespace quorvel::app
