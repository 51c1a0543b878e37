#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/local_only_uploads_watcher.h"
#include "channels/binary_messenger.h"
#include "core/async/scheduler.h"
#include "core/links/link_router.h"
#include "core/locale/app_locale.h"
#include "core/lifecycle/window_manager.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_subscription.h"
#include "core/router_assembly/app_router_assembly.h"
#include "core/router_qt/screen_factory_registry.h"
#include "shared/styles/brightness.h"

class QApplication;
class QPalette;

namespace quorvel {
class AppLogger;
class AppShutdownCoordinator;
class PreferencesStore;
class TelemetryGate;
class ThemeHost;
namespace router_qt {
class RouterHostWidget;
}
namespace shell_qt {
class DesktopBootSplash;
}
}  // namespace quorvel

namespace quorvel::app {

class AppFeatureHosts;

// What the root's hosts need besides the provider container. Everything is borrowed and must
// outlive the root view.
struct RootViewServices {
    Scheduler* scheduler = nullptr;
    channels::BinaryMessenger* messenger = nullptr;
    AppLogger* logger = nullptr;
    AppShutdownCoordinator* shutdown = nullptr;
    WindowManager* windowManager = nullptr;
    // Null: the toolkit's exit question is not answered.
    ExitRequestSource* exitRequests = nullptr;
    // Where the theme is installed; null: the theme is left as it is.
    QApplication* application = nullptr;
    // The desktop's own brightness, which the system theme mode follows.
    Brightness platformBrightness = Brightness::light;
    bool bootSplash = true;
    // The first-document activation event; both null: not recorded.
    PreferencesStore* preferences = nullptr;
    TelemetryGate* telemetry = nullptr;
    // Told the router on every build: the OS file integration and the incoming links, both
    // idempotent and not waited for.
    std::function<void(const links::LinkRouter& router)> routerReady;
    // OfflineQueueService::discoverLocalOnlyDocuments.
    LocalOnlyUploadsWatcher::Discover discoverLocalOnlyDocuments;
};

// The root view of the application: the router's page inside the fixed chain of app-wide hosts,
// with the theme mode and the chosen language applied. Outer to inner the chain is
// AppRootCommandScope, AppPlatformMenuBar, QuorvelAssetPrecache, AppUpdatePromptGate,
// TelemetryConsentPromptHost, MacTitlebarInset, InboxNotificationBanner,
// FileDialogUnavailableNotice, FirstDocumentFinishedHost, OfflineBanner, PhoneSideSafeArea,
// AppShutdownHost, DesktopBootSplash and AppFeatureHosts. Hosts of subsystems that are not part
// of this build pass their child through.
//
// The hosts are made once and keep their state; a change of the router or of the chosen
// language builds the page again (the router keeps its pages), a change of the theme mode
// applies the other theme.
class QuorvelApp final : public QWidget {
public:
    // The container must outlive the view.
    QuorvelApp(ProviderContainer& container, RootViewServices services, QWidget* parent = nullptr);
    ~QuorvelApp() override;

    router::AppRouterHost& routerHost() const { return *routerHost_; }
    // The router's page (the view of its current screen).
    router_qt::RouterHostWidget* routerView() const { return routerView_; }
    shell_qt::DesktopBootSplash* bootSplash() const { return splash_; }
    // The language code in effect since the last build.
    const std::string& effectiveLanguage() const { return effectiveLanguage_; }
    double textScale() const { return textScale_; }
    ThemeHost* themeHost() const { return theme_.get(); }

private:
    QWidget* buildHostChain();
    void buildPage();
    void routerChanged();
    void localeChanged(const std::optional<AppLocale>& chosen);
    void applyTextScale();

    ProviderContainer& container_;
    RootViewServices services_;
    std::shared_ptr<router::AppRouterHost> routerHost_;
    router_qt::ScreenFactoryRegistry screens_;
    std::unique_ptr<ThemeHost> theme_;
    AppFeatureHosts* featureHosts_ = nullptr;
    router_qt::RouterHostWidget* routerView_ = nullptr;
    shell_qt::DesktopBootSplash* splash_ = nullptr;
    std::string effectiveLanguage_;
    double textScale_ = 1.0;
    struct FirstDocumentHost;
    std::unique_ptr<FirstDocumentHost> firstDocument_;
    // Declared last: cancelled before what they update goes.
    ProviderSubscription routerSubscription_;
    ProviderSubscription themeSubscription_;
    ProviderSubscription localeSubscription_;
    ProviderSubscription signInPolicySubscription_;
};

// The brightness of a palette: dark when its window colour is dark.
Brightness brightnessOfPalette(const QPalette& palette);

}  // namespace quorvel::app
