#include "app/app_module.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app_providers.h"
#include "app/local_only_uploads_watcher.h"
#include "app/quorvel_app.h"
#include "app/root_view_settings.h"
#include "features/archive/presentation/screens/zip_archive_screen.h"
#include "channels/encodable_value.h"
#include "channels/in_process_messenger.h"
#include "channels/method_channel.h"
#include "channels/method_result_functions.h"
#include "cloud/fake_cloud_backend.h"
#include "core/boot/boot_test_support.h"
#include "core/config/locale_providers.h"
#include "core/config/theme_mode_notifier.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/lifecycle/app_shutdown_coordinator.h"
#include "core/lifecycle_qt/qt_window_manager.h"
#include "core/policy/enterprise_policy_reader.h"
#include "core/policy/enterprise_policy_service.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/router_qt/router_host_widget.h"
#include "core/telemetry/preferences_telemetry_consent_store.h"
#include "core/telemetry/telemetry_gate.h"
#include "l10n/app_language.h"
#include "shared/shell_qt/desktop_boot_splash.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Behaviour = cloud::FakeCloudBackend::Behaviour;

// From the root view's attachment until the splash is gone at the latest.
constexpr Scheduler::Duration kSplashFadeEnd = app::kSplashMaximum + shell::BootSplashTimings{}.fade;

// The runner's side: a top-level window with the module's view, the messenger pair, and the
// process's services over test doubles on virtual time.
class ModuleHarness : public boot::testing::LogHarness {
public:
    ModuleHarness() {
        window.resize(1024, 680);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new QWidget(&window);
        layout->addWidget(view);
        connectivity->answerChecksWith({ConnectionKind::wifi});
    }

    ~ModuleHarness() {
        module.reset();
        QCoreApplication::processEvents();
    }

    void hangEverythingOutside() {
        preferences->setAllBehaviours(FakeBehaviour::Hang);
        backend->initializeBehaviour = Behaviour::hang;
        windowHangs = true;
    }

    void start(std::vector<std::string> arguments = {}) {
        window.show();
        module = std::make_unique<AppModule>(messengers.module(), scheduler, view, std::move(arguments), services());
    }

    // Virtual time first, then Qt's own queue (paints, queued calls), as the event loop would.
    void advance(Scheduler::Duration duration) {
        constexpr Scheduler::Duration kStep = 100ms;
        while (duration > Scheduler::Duration::zero()) {
            const Scheduler::Duration step = std::min(duration, kStep);
            scheduler.advance(step);
            QCoreApplication::processEvents();
            duration -= step;
        }
        scheduler.runUntilIdle();
        QCoreApplication::processEvents();
    }

    app::QuorvelApp* root() const { return module ? module->root() : nullptr; }

    QWidget window;
    QWidget* view = nullptr;
    channels::InProcessMessengerPair messengers{scheduler};
    std::shared_ptr<FakePreferencesStore> preferences = std::make_shared<FakePreferencesStore>(scheduler);
    std::shared_ptr<cloud::FakeCloudBackend> backend = std::make_shared<cloud::FakeCloudBackend>(scheduler);
    std::shared_ptr<FakeConnectivityPlugin> connectivity = std::make_shared<FakeConnectivityPlugin>(scheduler);
    policy::EnterprisePolicyService policy{std::make_unique<policy::NoEnterprisePolicyReader>(scheduler),
                                           [](std::string_view) {}};
    TelemetryGate gate{scheduler,
                       std::make_unique<PreferencesTelemetryConsentStore>([this]() -> PreferencesStore& {
                           return *preferences;
                       }),
                       clock, logger};
    boot::DefaultAiCallGuard aiGuard{std::make_shared<boot::PreferencesAiModeStore>(
        [this]() -> PreferencesStore& { return *preferences; })};
    AppShutdownCoordinator shutdown{scheduler, logger};
    bool backendAvailable = false;
    bool windowHangs = false;
    Promise<void> windowStep{scheduler};
    std::vector<int> exitCodes;
    std::vector<std::string> console;
    int deferredRuns = 0;
    std::unique_ptr<AppModule> module;

private:
    app::AppServices services() {
        app::AppServices s;
        s.logger = &logger;
        s.preferences = preferences;
        s.cloudBackend = backend;
        s.setBackendAvailable = [this](bool value) { backendAvailable = value; };
        s.backendAvailable = [this] { return backendAvailable; };
        s.connectivity = connectivity;
        s.policy = &policy;
        s.telemetry = &gate;
        s.aiCallGuard = &aiGuard;
        s.shutdown = &shutdown;
        s.windowManager = std::make_unique<QtWindowManager>(&window, scheduler, [this] { exitCodes.push_back(0); });
        s.initializeWindowManager = [this] {
            if (!windowHangs) {
                windowStep.setValue();
            }
            return windowStep.future();
        };
        s.application = qobject_cast<QApplication*>(QCoreApplication::instance());
        s.bootSplash = true;
        s.deferred.startLocalVersions = [this] { ++deferredRuns; };
        s.console = [this](const std::string& line) { console.push_back(line); };
        return s;
    }
};

class AppModuleTest : public ::testing::Test, protected ModuleHarness {};

// The hosts from the root down to the router's page, each holding the next as its one child.
std::vector<std::string> hostChain(QWidget* root) {
    std::vector<std::string> names;
    QWidget* current = root;
    while (current != nullptr && current->objectName() != QStringLiteral("RouterPage")) {
        names.push_back(current->objectName().toStdString());
        QWidget* next = nullptr;
        for (QWidget* child : current->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The splash's own face and the offline strip sit beside the chain, not in it.
            if (child->objectName() == QStringLiteral("desktop_boot_splash_barrier") ||
                child->objectName().isEmpty()) {
                continue;
            }
            next = child;
            break;
        }
        current = next;
    }
    return names;
}

bool isBlank(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(AppModuleTest, WithEverythingOutsideHangingTheFirstScreenComesWithinTheLimits) {
    hangEverythingOutside();
    start({"/home/ana/report.pdf"});
    EXPECT_EQ(root(), nullptr);
    EXPECT_FALSE(view->updatesEnabled());

    advance(1900ms);
    EXPECT_EQ(root(), nullptr);
    advance(100ms);
    ASSERT_NE(root(), nullptr);
    EXPECT_TRUE(view->updatesEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel"));
    EXPECT_THAT(messages(), ElementsAre("AI mode: the stored setting is late; applying it on arrival",
                                       "Telemetry: the privacy choice is late; it applies on arrival",
                                       "Boot step skipped: windowManager.ensureInitialized"));
    // The launch file was recorded and handed to the intake on the root's first build.
    EXPECT_THAT(console, ElementsAre("[OpenFiles] launch arguments: report.pdf"));

    // The splash covers the first screen until its maximum at the latest, then fades.
    ASSERT_NE(root()->bootSplash(), nullptr);
    EXPECT_NE(root()->bootSplash()->face(), nullptr);
    advance(kSplashFadeEnd);
    EXPECT_EQ(root()->bootSplash()->face(), nullptr);
    EXPECT_EQ(deferredRuns, 1);

    EXPECT_EQ(root()->routerHost().router().currentState().path, "/viewer");
    const QImage shot = root()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_FALSE(isBlank(shot));

    // The backend is late: its signal comes at five seconds, and it never came up.
    EXPECT_TRUE(module->cloudBackend().isReady());
    EXPECT_FALSE(backendAvailable);
    EXPECT_EQ(messages().size(), 3U);
}

TEST_F(AppModuleTest, TheRootHoldsTheHostChainOuterToInner) {
    start();
    advance(0ms);
    ASSERT_NE(root(), nullptr);
    EXPECT_THAT(hostChain(root()),
                ElementsAre("QuorvelApp", "AppRootCommandScope", "AppPlatformMenuBar", "QuorvelAssetPrecache",
                            "AppUpdatePromptGate", "TelemetryConsentPromptHost", "MacTitlebarInset",
                            "InboxNotificationBanner", "FileDialogUnavailableNotice", "FirstDocumentFinishedHost",
                            "OfflineBanner", "PhoneSideSafeArea", "AppShutdownHost", "DesktopBootSplash",
                            "AppFeatureHosts", "SkillPlatformKeepAlive", "OvessaAssistantInbox", "OvessaHost",
                            "AppFeatureHostsPage"));
    EXPECT_EQ(root()->accessibleName(), QStringLiteral("Quorvel"));
    EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(AppModuleTest, TheArchiveToolOpensAtItsRoute) {
    start();
    advance(0ms);
    ASSERT_NE(root(), nullptr);
    advance(kSplashFadeEnd);
    root()->routerHost().router().go("/tools/zip");
    advance(1s);
    EXPECT_EQ(root()->routerHost().router().currentState().path, "/tools/zip");
    bool found = false;
    for (const QWidget* widget : root()->findChildren<QWidget*>()) {
        found = found || dynamic_cast<const archive::ZipArchiveScreen*>(widget) != nullptr;
    }
    EXPECT_TRUE(found);
}

TEST_F(AppModuleTest, ThemeModeAndLanguageFollowTheirNotifiers) {
    start();
    advance(0ms);
    ASSERT_NE(root(), nullptr);
    ProviderContainer& container = *module->container();
    ASSERT_NE(root()->themeHost(), nullptr);

    static_cast<void>(container.read(themeModeProvider.notifier())->setThemeMode(ThemeMode::dark));
    advance(0ms);
    EXPECT_EQ(root()->themeHost()->brightness(), Brightness::dark);
    EXPECT_EQ(ThemeHost::brightnessAt(root()), Brightness::dark);
    static_cast<void>(container.read(themeModeProvider.notifier())->setThemeMode(ThemeMode::light));
    advance(0ms);
    EXPECT_EQ(ThemeHost::brightnessAt(root()), Brightness::light);

    router_qt::RouterHostWidget* before = root()->routerView();
    const std::string location = root()->routerHost().router().currentState().location;
    static_cast<void>(container.read(localeNotifierProvider.notifier())->setLocale(AppLocale{"de"}));
    advance(7s);
    EXPECT_EQ(root()->effectiveLanguage(), "de");
    EXPECT_EQ(currentLanguageCode(), "de");
    // The page was built again in the new language, on the same location.
    EXPECT_NE(root()->routerView(), before);
    EXPECT_EQ(root()->routerHost().router().currentState().location, location);

    static_cast<void>(container.read(localeNotifierProvider.notifier())->setLocale(AppLocale{"en"}));
    advance(7s);
    EXPECT_EQ(currentLanguageCode(), "en");
}

TEST_F(AppModuleTest, ClosingTheWindowRunsTheShutdownPhasesAndEndsWithExitCodeZero) {
    start();
    advance(0ms);
    ASSERT_NE(root(), nullptr);
    std::vector<std::string> ran;
    ShutdownRegistration registration = shutdown.registerParticipant(ShutdownParticipant{
        "preferences", ShutdownPhase::flushWrites, std::nullopt, [this, &ran](ShutdownReason reason) {
            ran.emplace_back(shutdownReasonName(reason));
            return makeReadyFuture(scheduler);
        }});

    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());  // the shutdown decides
    advance(100ms);

    EXPECT_THAT(ran, ElementsAre("windowClosed"));
    ASSERT_TRUE(shutdown.report().has_value());
    EXPECT_EQ(shutdown.report()->outcomeOf("preferences"), ParticipantOutcome::completed);
    EXPECT_THAT(exitCodes, ElementsAre(0));
}

TEST_F(AppModuleTest, TheRunnersSessionEndIsAnsweredWithinItsWait) {
    start();
    advance(0ms);
    ASSERT_NE(root(), nullptr);
    ShutdownRegistration hung = shutdown.registerParticipant(
        ShutdownParticipant{"hung", ShutdownPhase::persistState, std::nullopt, [this](ShutdownReason) {
                                return Promise<void>(scheduler).future();
                            }});
    channels::MethodChannel lifecycle(messengers.host(), "com.quorvel.app/lifecycle");
    std::optional<channels::EncodableValue> answer;
    lifecycle.invokeMethod("requestExit",
                           channels::EncodableValue(channels::EncodableMap{
                               {channels::EncodableValue("reason"), channels::EncodableValue("sessionEnd")}}),
                           std::make_unique<channels::MethodResultFunctions>(
                               [&answer](const channels::EncodableValue& value) { answer = value; }, nullptr,
                               nullptr));
    const Scheduler::TimePoint asked = scheduler.now();
    while (!answer && scheduler.now() - asked < 4500ms) {
        advance(100ms);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_LE(scheduler.now() - asked, 4500ms);
    const auto* map = answer->getIf<channels::EncodableMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->at(channels::EncodableValue("response")), channels::EncodableValue("exit"));
}

TEST(TextScaleTest, ThePlatformScaleIsKeptWithinItsBounds) {
    struct Row {
        std::optional<double> platform;
        double shown;
    };
    for (const Row& row : {Row{2.0, 1.35}, Row{0.5, 0.85}, Row{std::nullopt, 1.0}, Row{1.2, 1.2}}) {
        SCOPED_TRACE(row.platform ? std::to_string(*row.platform) : "no scale");
        EXPECT_DOUBLE_EQ(app::clampTextScale(row.platform), row.shown);
    }
}

TEST(LocalOnlyUploadsWatcherTest, EachNewSignedInUserTriggersOneDiscovery) {
    ProviderContainer container;
    int discoveries = 0;
    app::LocalOnlyUploadsWatcher watcher(container, [&] { ++discoveries; });
    EXPECT_EQ(discoveries, 0);

    auto signIn = [&](std::optional<std::string> uid) {
        std::optional<cloud::AuthUser> user;
        if (uid) {
            user = cloud::AuthUser{*uid, std::string("ana@example.com"), std::nullopt, false, true};
        }
        container.read(app::authStateChangesProvider.notifier())->setState(user);
    };
    signIn("ana");
    EXPECT_EQ(discoveries, 1);
    signIn("ana");  // the same user: nothing new
    EXPECT_EQ(discoveries, 1);
    signIn("ben");
    EXPECT_EQ(discoveries, 2);
    signIn(std::nullopt);
    EXPECT_EQ(discoveries, 2);
}

}  // namespace
}  // namespace quorvel

// The application object lives on main's stack: a static one is destroyed after Qt's own
// globals at exit and crashes there.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
