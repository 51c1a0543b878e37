#include "app/app_module.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

#include "app/no_local_document_library.h"
#include "app/quorvel_app.h"
#include "app/root_view_settings.h"
#include "channels/method_result_functions.h"
#include "core/boot/ai_call_guard_bootstrap.h"
#include "core/boot/deferred_startup.h"
#include "core/config/config_providers.h"
#include "core/config/locale_providers.h"
#include "core/connectivity/connectivity_providers.h"
#include "core/files/firestore_cache_ownership.h"
#include "core/jobs/background_job_service_provider.h"
#include "core/jobs/create_background_job_service.h"
#include "core/lifecycle/channel_guard.h"
#include "core/lifecycle/firebase_availability.h"
#include "core/lifecycle/telemetry_crash_reports.h"
#include "core/locale/persisted_locale.h"
#include "core/offline_queue/offline_queue_providers.h"
#include "core/policy/enterprise_policy_service.h"
#include "core/policy/policy_providers.h"
#include "core/router/global_redirect.h"
#include "core/router_assembly/app_router_provider.h"
#include "core/startup_checks/env_validation_service.h"
#include "core/telemetry/cloud_telemetry_backend.h"
#include "core/telemetry/telemetry_bootstrap.h"
#include "core/telemetry/telemetry_gate.h"
#include "core/telemetry/telemetry_providers.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"

namespace quorvel {
namespace {

constexpr const char* kOpenFilesChannel = "com.quorvel.app/desktop_open_files";

std::vector<std::string> textsOf(const channels::EncodableValue& value) {
    std::vector<std::string> texts;
    if (const auto* list = value.getIf<channels::EncodableList>()) {
        for (const auto& item : *list) {
            if (const auto* text = item.getIf<std::string>()) {
                texts.push_back(*text);
            }
        }
    }
    return texts;
}

void setPlainClipboardText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(text));
    }
}

}  // namespace

AppModule::AppModule(channels::BinaryMessenger& messenger, Scheduler& scheduler, QWidget* view,
                     std::vector<std::string> arguments)
    : AppModule(messenger, scheduler, view, std::move(arguments), app::processAppServices(scheduler, view)) {}

AppModule::AppModule(channels::BinaryMessenger& messenger, Scheduler& scheduler, QWidget* view,
                     std::vector<std::string> arguments, app::AppServices services)
    : messenger_(messenger),
      scheduler_(scheduler),
      view_(view),
      services_(std::move(services)),
      openFiles_(messenger, kOpenFilesChannel),
      richClipboard_(messenger, scheduler, setPlainClipboardText),
      deepLinkSource_(messenger, scheduler),
      // The drive agent link inbox does not exist yet: no link is taken by it.
      appLinks_([this] { return deepLinkSource_.links(); },
                [](const links::LinkUri&, const std::string&) { return false; }),
      launchFiles_(services_.console),
      osIntegration_(scheduler, launchFiles_) {
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    frames_ = std::make_unique<app::FrameWatcher>(view_);

    boot::CloudBackendStartup::Hooks cloudHooks;
    cloudHooks.canOwnCache = [&scheduler] { return files::canOwnFirestoreCache(scheduler); };
    // The start-up may end long after the module: the hooks hold only what outlives it.
    TelemetryGate* gate = services_.telemetry;
    cloudHooks.attachCrashReports = [gate, &scheduler] {
        gate->attachBackend(std::make_unique<CloudTelemetryBackend>(scheduler));
    };
    boot::DefaultAiCallGuard* aiCallGuard = services_.aiCallGuard;
    AppLogger* logger = services_.logger;
    cloudHooks.startAiModeAccountSync = [aiCallGuard, logger] {
        boot::startAiModeAccountSync(aiCallGuard, *logger);
    };
    cloudHooks.setAvailable = services_.setBackendAvailable;
    cloudHooks.available = services_.backendAvailable;
    cloud_ = std::make_unique<boot::CloudBackendStartup>(scheduler, services_.cloudBackend, std::move(cloudHooks));

    std::weak_ptr<int> alive = lifetime_;
    boot_ = std::make_unique<boot::BootSequence>(
        scheduler, bootSteps(),
        [this, alive, logger](std::exception_ptr error) {
            if (!alive.expired() && errorHandlers_) {
                errorHandlers_->handleZoneError(error, std::nullopt);
            } else {
                // Before the handlers exist (or after the module): the same rules, once.
                AppErrorHandlers(*logger).handleZoneError(error, std::nullopt);
            }
        },
        *services_.logger);
    static_cast<void>(boot_->run(std::move(arguments)));
}

AppModule::~AppModule() {
    homeWatch_.cancel();
    // The module's widgets go first: they use the container and the services below.
    delete root_;
    root_ = nullptr;
    delete snackBars_.data();
    frames_.reset();
    if (container_) {
        container_->dispose();
    }
    openFiles_.setMethodCallHandler({});
    if (services_.connectErrorHooks) {
        // The process's catch points keep pointing at the handlers until the process ends.
        static_cast<void>(errorHandlers_.release());
    }
}

boot::BootSteps AppModule::bootSteps() {
    boot::BootSteps steps;
    boot::LaunchProbe* probe = services_.launchProbe;
    if (probe != nullptr) {
        steps.installLaunchProbe = [probe] { probe->installFromEnvironment(); };
        steps.markLaunchProbe = [probe] { probe->mark(boot::LaunchProbe::kRunAppMark); };
    }
    steps.installFilePicker = services_.installFilePicker;
    steps.recordLaunchArgs = [](const std::vector<std::string>& arguments) {
        files::DocumentOsIntegrationService::recordLaunchArgs(arguments);
    };
    steps.initializeWindowManager = services_.initializeWindowManager;
    // Nothing of the module is drawn until the root view is in place.
    steps.holdFirstFrame = [this] { view_->setUpdatesEnabled(false); };
    steps.setupErrorHandlers = [this] { setupErrorHandlers(); };
    steps.validateEnvironment = [] { static_cast<void>(startup_checks::EnvValidationService::validateAndLog()); };
    steps.startCloudBackend = [this] { static_cast<void>(cloud_->initialize()); };

    PreferencesStore& preferences = *services_.preferences;
    steps.createJobService = [this, &preferences] {
        return jobs::createBootBackgroundJobService(preferences, scheduler_);
    };
    steps.readPersistedLocale = [this, &preferences] { return readPersistedLocale(preferences, scheduler_); };
    policy::EnterprisePolicyService* policyService = services_.policy;
    steps.bootstrapAiCallGuard = [this, policyService] {
        boot::AiPolicySource source;
        if (policyService != nullptr) {
            source.load = [policyService] { return policyService->load(); };
            source.readsPolicyStore = policyService->readsPolicyStore();
        }
        return boot::bootstrapAiCallGuard(scheduler_, *services_.aiCallGuard, source, *services_.logger);
    };
    steps.bootstrapTelemetryGate = [this, policyService] {
        return bootstrapTelemetryGate(
            *services_.telemetry,
            [this, policyService]() -> Future<TelemetryPolicyState> {
                if (policyService == nullptr) {
                    return makeReadyFuture(scheduler_, TelemetryPolicyState{});
                }
                return policyService->load().then(
                    [](const policy::EnterprisePolicy& loaded) { return loaded.telemetry(); });
            },
            *services_.logger);
    };
    // What runs after the waits may find the module gone (it ended while the boot waited).
    std::weak_ptr<int> alive = lifetime_;
    steps.attachRootView = [this, alive](const boot::BootResult& result) {
        if (!alive.expired()) {
            attachRootView(result);
        }
    };
    steps.releaseFirstFrame = [this, alive] {
        if (!alive.expired()) {
            view_->setUpdatesEnabled(true);
            view_->update();
        }
    };
    steps.onNextFrame = [this, alive](std::function<void()> callback) {
        if (!alive.expired()) {
            frames_->onNextFrame(std::move(callback));
        }
    };
    steps.deferredStartup = [this, alive] {
        if (alive.expired()) {
            return;
        }
        // The flag is read when the backend's signal comes, possibly after the module is gone.
        std::function<bool()> available = services_.backendAvailable;
        if (!available) {
            available = firebaseAvailable;
        }
        boot::runDeferredStartup(services_.deferred,
                                 boot::DeferredBackendSignals{[ready = cloud_->ready()] { return ready; }, available});
    };
    return steps;
}

void AppModule::setupErrorHandlers() {
    errorHandlers_ = std::make_unique<AppErrorHandlers>(*services_.logger, services_.backendAvailable);
    if (services_.connectErrorHooks) {
        services_.connectErrorHooks(*errorHandlers_);
    }
    ChannelErrorSink sink = [this](std::exception_ptr error, std::optional<std::string> stackTrace) {
        return errorHandlers_->handlePlatformError(std::move(error), std::move(stackTrace));
    };

    openFiles_.setMethodCallHandler(guardMethodCallHandler(
        [this](const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
            if (call.method == "openFiles") {
                receiveFiles(textsOf(call.arguments), "openFiles");
                result->success();
                return;
            }
            result->notImplemented();
        },
        sink));
    openFiles_.invokeMethod("getPendingFiles", {},
                            std::make_unique<channels::MethodResultFunctions>(
                                [this](const channels::EncodableValue& files) {
                                    const auto pending = textsOf(files);
                                    if (!pending.empty()) {
                                        receiveFiles(pending, "getPendingFiles");
                                    }
                                },
                                nullptr, nullptr));
}

void AppModule::attachRootView(const boot::BootResult& result) {
    if (errorHandlers_ && result.telemetryGate != nullptr) {
        errorHandlers_->setCrashReports(std::make_unique<TelemetryGateCrashReports>(*result.telemetryGate));
    }

    Scheduler* scheduler = &scheduler_;
    std::shared_ptr<PreferencesStore> preferences = services_.preferences;
    OfflineQueueEnvironment offlineQueue;
    offlineQueue.scheduler = scheduler;
    offlineQueue.preferences = preferences;
    offlineQueue.newLibrary = [scheduler]() -> std::shared_ptr<OfflineDocumentLibrary> {
        return std::make_shared<app::NoLocalDocumentLibrary>(*scheduler);
    };
    offlineQueue.cloudSettled = [this] { return cloud_->settled(); };

    std::vector<Override> overrides{
        router::routerSchedulerProvider.overrideWithValue(scheduler),
        // Nobody can sign in before the cloud backend is part of the build.
        router::routerAuthStateProvider.overrideWithValue(router::RouterAuthState::signedOut()),
        configSchedulerProvider.overrideWithValue(scheduler),
        preferencesStoreProvider.overrideWith(
            [scheduler, preferences](Ref&) { return makeReadyFuture(*scheduler, preferences); }),
        configLoggerProvider.overrideWithValue(services_.logger),
        bootstrapLocaleProvider.overrideWithValue(result.bootLocale),
        jobs::backgroundJobServiceProvider.overrideWithValue(result.jobService),
        connectivitySchedulerProvider.overrideWithValue(scheduler),
        connectivityPluginProvider.overrideWithValue(services_.connectivity),
        offlineQueueEnvironmentProvider.overrideWithValue(offlineQueue),
        telemetryGateProvider.overrideWithValue(result.telemetryGate),
    };
    if (services_.policy != nullptr) {
        overrides.push_back(policy::enterprisePolicyServiceProvider.overrideWithValue(services_.policy));
    }
    container_ = std::make_unique<ProviderContainer>(scheduler_, std::move(overrides));

    // The window's snack bars, which notices such as the missing file dialog use.
    if (QWidget* window = view_->window()) {
        snackBars_ = new feedback::SnackBarHostWidget(scheduler_, *window);
        window->setWindowTitle(QString::fromUtf8(app::kAppTitle.data(), static_cast<qsizetype>(app::kAppTitle.size())));
    }

    app::RootViewServices root;
    root.scheduler = &scheduler_;
    root.messenger = &messenger_;
    root.logger = services_.logger;
    root.shutdown = services_.shutdown;
    root.windowManager = services_.windowManager.get();
    root.exitRequests = services_.exitRequests.get();
    root.application = services_.application;
    root.platformBrightness = services_.platformBrightness;
    root.bootSplash = services_.bootSplash;
    root.preferences = preferences.get();
    root.telemetry = result.telemetryGate;
    root.routerReady = [this](const links::LinkRouter& router) {
        static_cast<void>(osIntegration_.ensureInitialized(router));
        appLinks_.ensureListening(router);
    };
    root.discoverLocalOnlyDocuments = [this] {
        static_cast<void>(container_->read(offlineQueueServiceProvider)->discoverLocalOnlyDocuments());
    };
    root_ = new app::QuorvelApp(*container_, std::move(root), view_);
    view_->layout()->addWidget(root_);

    if (services_.launchProbe != nullptr) {
        boot::LaunchProbe* probe = services_.launchProbe;
        frames_->onNextFrame([this, probe] {
            probe->firstFrameShown();
            watchForHomeScreen();
        });
    }
}

void AppModule::watchForHomeScreen() {
    if (root_ == nullptr || services_.launchProbe == nullptr || !services_.launchProbe->installed()) {
        return;
    }
    boot::LaunchProbe* probe = services_.launchProbe;
    router::AppRouter& appRouter = root_->routerHost().router();
    auto check = [probe, &appRouter] {
        if (appRouter.currentState().path == router::kHomeLocation) {
            probe->homeScreenShown();
        }
    };
    check();
    homeWatch_ = appRouter.addListener(check);
}

void AppModule::receiveFiles(const std::vector<std::string>& files, const char* how) {
    launchFiles_.received(files, how);
}

}  // namespace quorvel
