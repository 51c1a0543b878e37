#include "app/app_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "cloud_local/backend/auth_view.h"
#include "cloud_local/backend/local_cloud_backend.h"
#include "core/files/application_support_directory.h"
#include "shared/shell/boot_splash_controller.h"
#include "core/files/file_picker_platform.h"
#include "core/files/guarded_file_picker.h"
#include "core/files_qt/qt_file_picker.h"
#include "core/connectivity_qt/qt_connectivity_plugin.h"
#include "core/lifecycle/app_shutdown_coordinator.h"
#include "core/lifecycle/firebase_availability.h"
#include "core/lifecycle_qt/error_handler_setup.h"
#include "core/lifecycle_qt/event_dispatch_guard.h"
#include "core/lifecycle_qt/qt_window_manager.h"
#include "core/async_qt/qt_scheduler.h"
#include "core/logging/app_logger.h"
#include "core/policy/enterprise_policy_service.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/preferences/qt/qsettings_preferences_store.h"
#include "core/startup_checks/app_update_service.h"
#include "core/telemetry/first_action_telemetry.h"
#include "core/telemetry/local_date_time.h"
#include "core/telemetry/outcome_event_writer.h"
#include "core/telemetry/telemetry_gate.h"
#include "core/url_scheme/url_scheme_registration.h"
#include "app/quorvel_app.h"
#include "shared/services/safe_firebase_auth.h"

namespace quorvel::app {
namespace {

// The user's preferences file, beside the application's other data.
constexpr const char* kPreferencesFileName = "preferences.ini";
// The embedded cloud backend's data folder, beside the preferences.
constexpr const char* kCloudFolderName = "cloud";

// The embedded backend, whose signed-in user becomes the process's once it has started.
class EmbeddedCloudBackend final : public cloud::CloudBackend {
public:
    EmbeddedCloudBackend(cloud_local::DataFolder folder, Scheduler& scheduler)
        : backend_(std::move(folder), scheduler, clock_) {}

    Future<void> initialize() override {
        return backend_.initialize().then([this] {
            SafeFirebaseAuth::attach(std::make_shared<cloud_local::AuthView>(backend_.client()->auth()));
        });
    }
    Future<void> configure(bool persistenceEnabled) override { return backend_.configure(persistenceEnabled); }

private:
    SystemWallClock clock_;
    cloud_local::LocalCloudBackend backend_;
};

std::shared_ptr<cloud::CloudBackend> openCloudBackend(Scheduler& scheduler) {
    try {
        return std::make_shared<EmbeddedCloudBackend>(
            cloud_local::DataFolder(files::applicationSupportDirectory() / kCloudFolderName), scheduler);
    } catch (const std::exception& error) {
        AppLogger::w("Cloud backend: no data folder; the app runs without it", error);
        return std::make_shared<cloud::NoCloudBackend>(scheduler);
    }
}

void writeToConsole(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::shared_ptr<PreferencesStore> openPreferences(Scheduler& scheduler) {
    try {
        const std::filesystem::path file = files::applicationSupportDirectory() / kPreferencesFileName;
        return std::make_shared<QSettingsPreferencesStore>(file.string(), scheduler);
    } catch (const std::exception& error) {
        // Without a data folder the choices of this run are kept in memory only.
        AppLogger::w("Preferences: no settings file; choices are kept for this run only", error);
        return std::make_shared<InMemoryPreferencesStore>(scheduler);
    }
}

}  // namespace

AppServices processAppServices(Scheduler& scheduler, QWidget* view) {
    AppServices services;
    services.logger = &AppLogger::shared();
    services.console = writeToConsole;
    services.preferences = openPreferences(scheduler);
    std::shared_ptr<PreferencesStore> preferences = services.preferences;

    services.cloudBackend = openCloudBackend(scheduler);
    services.setBackendAvailable = setFirebaseAvailable;
    services.backendAvailable = firebaseAvailable;
    services.connectivity = std::make_shared<QtConnectivityPlugin>(scheduler);

    services.policy = &policy::EnterprisePolicyService::shared(scheduler);
    services.telemetry =
        &TelemetryGate::installShared(scheduler, [preferences]() -> PreferencesStore& { return *preferences; });
    services.aiCallGuard =
        &boot::DefaultAiCallGuard::installShared([preferences]() -> PreferencesStore& { return *preferences; });
    services.shutdown = &AppShutdownCoordinator::installInstance(scheduler);

    QWidget* window = view != nullptr ? view->window() : nullptr;
    services.windowManager = std::make_unique<QtWindowManager>(window, scheduler);
    services.exitRequests = std::make_unique<QtExitRequestSource>();
    // The window exists before the module starts; there is nothing to wait for.
    services.initializeWindowManager = [&scheduler] { return makeReadyFuture(scheduler); };
    services.installFilePicker = [&scheduler, window] {
        QWidget* parent = window;
        files::FilePickerPlatform::shared().setInstance(
            std::make_shared<files::QtFilePicker>(scheduler, [parent] { return parent; }));
        files::GuardedFilePicker::install(scheduler);
    };
    services.launchProbe = &boot::LaunchProbe::shared();
    services.connectErrorHooks = [&scheduler](AppErrorHandlers& handlers) {
        // Qt's event dispatch is reached only when the runner made a GuardedApplication.
        setupErrorHandlers(handlers, scheduler, dynamic_cast<QtScheduler*>(&scheduler),
                           dynamic_cast<GuardedApplication*>(QCoreApplication::instance()));
    };
    services.bootSplash = shell::desktopBootSplashEnabled();
    services.application = qobject_cast<QApplication*>(QCoreApplication::instance());
    services.platformBrightness = brightnessOfPalette(QGuiApplication::palette());

    TelemetryGate* gate = services.telemetry;
    services.deferred.ensureInstallTimestamp = [&scheduler, preferences, gate] {
        static const SystemWallClock clock;
        static const SystemLocalTimeZone zone;
        // No outcome database without the cloud backend.
        const FirstActionTelemetry telemetry(scheduler, *preferences, *gate,
                                             OutcomeEventWriter(scheduler, [] { return nullptr; }), clock, zone);
        return telemetry.ensureInstallTimestamp();
    };
    services.deferred.initializeAppUpdateService = [&scheduler] {
        return startup_checks::AppUpdateService::instance().initialize(scheduler);
    };
    services.deferred.registerUrlScheme = [&scheduler] { return ensureUrlSchemeRegistered(scheduler); };
    // Desktop telemetry, local versions and the vault view cache are not part of this build.
    return services;
}

}  // namespace quorvel::app
