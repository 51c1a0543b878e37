#include "app/quorvel_app.h"

#include "features/archive/presentation/archive_screens.h"

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QLocale>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QString>

#include <utility>

#include "app/app_feature_hosts.h"
#include "app/app_providers.h"
#include "app/pass_through_host.h"
#include "app/root_view_settings.h"
#include "core/config/locale_providers.h"
#include "core/config/theme_mode_notifier.h"
#include "core/files_qt/file_dialog_unavailable_notice.h"
#include "core/lifecycle_qt/app_shutdown_host.h"
#include "core/locale/locale_selection.h"
#include "core/offline_qt/offline_banner.h"
#include "core/router/deferred_route_library.h"
#include "core/router/router_screen_controllers.h"
#include "core/router_assembly/app_router_provider.h"
#include "core/router_qt/router_host_widget.h"
#include "core/telemetry/telemetry_gate.h"
#include "l10n/app_language.h"
#include "shared/localization/ui_text_translations.h"
#include "shared/shell/first_document_finished.h"
#include "shared/shell_qt/desktop_boot_splash.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::app {
namespace {

// The desktop's default resolution: text drawn at it has scale 1.
constexpr double kBaseLogicalDpi = 96.0;

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

links::LinkRouter linkRouterFor(router::AppRouter& appRouter) {
    return links::LinkRouter{
        [&appRouter](const std::string& location, const router::RouteExtra& extra) { appRouter.go(location, extra); },
        [&appRouter](const std::string& location, const router::RouteExtra& extra) {
            appRouter.push(location, extra);
        },
        [&appRouter] { return appRouter.canPop(); },
        [&appRouter] { static_cast<void>(appRouter.pop()); },
    };
}

}  // namespace

Brightness brightnessOfPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? Brightness::dark : Brightness::light;
}

// The first-document activation event for the signed-in user, for as long as the root lives.
struct QuorvelApp::FirstDocumentHost {
    FirstDocumentHost(Scheduler& scheduler, PreferencesStore& preferences, TelemetryGate& gate,
                      ProviderContainer& container)
        : telemetry(scheduler, preferences,
                    [&gate](const std::string& name, const shell::ActivationTelemetry::Parameters& parameters) {
                        TelemetryParameters values;
                        for (const auto& [key, value] : parameters) {
                            values.emplace_back(key, value);
                        }
                        return gate.logEvent(name, std::move(values));
                    }),
          host(shell::DocumentFinishedSignal::shared(),
               [&container]() -> std::optional<shell::SessionUser> {
                   const std::optional<cloud::AuthUser> user = container.read(authStateChangesProvider);
                   if (!user) {
                       return std::nullopt;
                   }
                   return shell::SessionUser{user->isAnonymous, user->uid};
               },
               telemetry) {}

    shell::ActivationTelemetry telemetry;
    shell::FirstDocumentFinishedHost host;
};

QuorvelApp::QuorvelApp(ProviderContainer& container, RootViewServices services, QWidget* parent)
    : QWidget(parent),
      container_(container),
      services_(std::move(services)),
      screens_(router_qt::ScreenFactoryRegistry::withRouterScreens([](std::string_view english) {
          return UiTextTranslations::translate(english, currentLanguageCode());
      })) {
    setObjectName(QStringLiteral("QuorvelApp"));
    archive::registerArchiveScreens(screens_, *services_.scheduler);
    setAccessibleName(qText(kAccessibilityRootLabel));

    // The language first: the page below is built in it.
    localeSubscription_ = container_.listen(
        localeNotifierProvider,
        [this](const std::optional<std::optional<AppLocale>>&, const std::optional<AppLocale>& chosen) {
            localeChanged(chosen);
        },
        FireImmediately::Yes);

    if (services_.application != nullptr) {
        theme_ = std::make_unique<ThemeHost>(*services_.application, ThemeMode::system, services_.platformBrightness);
    }
    themeSubscription_ = container_.listen(
        themeModeProvider,
        [this](const std::optional<ThemeMode>&, const ThemeMode& mode) {
            if (theme_) {
                theme_->setThemeMode(mode);
            }
        },
        FireImmediately::Yes);

    // Watched only so that it stays alive with the root.
    signInPolicySubscription_ = container_.listen(
        signInPolicyEnforcerProvider,
        [](const std::optional<std::optional<policy::SignInPolicyViolation>>&,
           const std::optional<policy::SignInPolicyViolation>&) {},
        FireImmediately::No, [](std::exception_ptr) {});

    routerHost_ = container_.read(router::appRouterProvider);
    fillWith(*this, buildHostChain());
    applyTextScale();
    if (services_.routerReady) {
        services_.routerReady(linkRouterFor(routerHost_->router()));
    }
    routerSubscription_ = container_.listen(
        router::appRouterProvider,
        [this](const std::optional<std::shared_ptr<router::AppRouterHost>>&,
               const std::shared_ptr<router::AppRouterHost>& next) {
            if (next != routerHost_) {
                routerHost_ = next;
                routerChanged();
            }
        });
}

QuorvelApp::~QuorvelApp() {
    // The hosts go before the subscriptions and services they use.
    routerSubscription_.cancel();
    themeSubscription_.cancel();
    localeSubscription_.cancel();
    signInPolicySubscription_.cancel();
    delete layout();
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        delete child;
    }
}

QWidget* QuorvelApp::buildHostChain() {
    Scheduler& scheduler = *services_.scheduler;

    buildPage();
    featureHosts_ = new AppFeatureHosts(container_, services_.discoverLocalOnlyDocuments, routerView_);

    auto splash = std::make_unique<shell_qt::DesktopBootSplash>(
        std::unique_ptr<QWidget>(featureHosts_), scheduler, services_.bootSplash,
        shell::BootSplashTimings{kSplashMinimum, kSplashMaximum});
    splash_ = splash.get();
    splash_->setObjectName(QStringLiteral("DesktopBootSplash"));

    QWidget* shutdown = new AppShutdownHost(splash.release(), *services_.shutdown, *services_.windowManager,
                                            services_.exitRequests, *services_.messenger, *services_.logger);
    shutdown->setObjectName(QStringLiteral("AppShutdownHost"));
    QWidget* safeArea = new PassThroughHost("PhoneSideSafeArea", shutdown);
    auto* offline = new offline_qt::OfflineBanner(container_, scheduler, std::unique_ptr<QWidget>(safeArea));
    offline->setObjectName(QStringLiteral("OfflineBanner"));

    if (services_.preferences != nullptr && services_.telemetry != nullptr) {
        firstDocument_ =
            std::make_unique<FirstDocumentHost>(scheduler, *services_.preferences, *services_.telemetry, container_);
    }
    QWidget* firstDocument = new PassThroughHost("FirstDocumentFinishedHost", offline);
    // The notice shows on the window of the root: its navigator's context.
    auto* fileDialog = new files::FileDialogUnavailableNotice([this]() -> QWidget* { return this; }, firstDocument);
    fileDialog->setObjectName(QStringLiteral("FileDialogUnavailableNotice"));

    QWidget* host = fileDialog;
    for (std::string_view name : {"InboxNotificationBanner", "MacTitlebarInset", "TelemetryConsentPromptHost",
                                  "AppUpdatePromptGate", "QuorvelAssetPrecache", "AppPlatformMenuBar",
                                  "AppRootCommandScope"}) {
        host = new PassThroughHost(name, host);
    }
    return host;
}

void QuorvelApp::buildPage() {
    routerView_ = new router_qt::RouterHostWidget(routerHost_->router(), *services_.scheduler,
                                                  router::DeferredRouteRegistry::shared(), screens_,
                                                  router::SplashAnimationFlag::shared());
    routerView_->setObjectName(QStringLiteral("RouterPage"));
}

void QuorvelApp::routerChanged() {
    if (featureHosts_ == nullptr) {
        return;
    }
    buildPage();
    featureHosts_->setPage(routerView_);
    if (services_.routerReady) {
        services_.routerReady(linkRouterFor(routerHost_->router()));
    }
}

void QuorvelApp::localeChanged(const std::optional<AppLocale>& chosen) {
    const std::string code = effectiveLocaleCode(chosen);
    setCurrentAppLanguage(code);
    QLocale::setDefault(QLocale(QString::fromStdString(code)));
    const bool rebuild = !effectiveLanguage_.empty() && code != effectiveLanguage_;
    effectiveLanguage_ = code;
    if (rebuild) {
        routerChanged();
    }
}

void QuorvelApp::applyTextScale() {
    // Qt already scales text by the desktop's font resolution; only what lies beyond the bounds
    // is taken back.
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const std::optional<double> platform =
        shown != nullptr ? std::optional<double>(shown->logicalDotsPerInch() / kBaseLogicalDpi) : std::nullopt;
    textScale_ = clampTextScale(platform);
    if (!platform || *platform <= 0 || textScale_ == *platform) {
        return;
    }
    QFont scaled = font();
    scaled.setPointSizeF(scaled.pointSizeF() * textScale_ / *platform);
    setFont(scaled);
}

}  // namespace quorvel::app
