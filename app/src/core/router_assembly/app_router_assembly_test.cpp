#include "core/router_assembly/app_router_assembly.h"

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/navigation/destination_availability.h"
#include "core/navigation/destination_table.h"
#include "core/providers/provider_container.h"
#include "core/router/deferred_route_gate.h"
#include "core/router_assembly/app_router_provider.h"
#include "l10n/app_language.h"

namespace quorvel::router {
namespace {

struct FakeSession {
    RouterAuthState auth = RouterAuthState::signedOut();
    bool backendUp = true;
};

AppRouterEnvironment environmentFor(FakeSession& session) {
    AppRouterEnvironment environment;
    environment.authState = [&session] { return session.auth; };
    environment.probe.hasInitialisedApp = [&session] { return session.backendUp; };
    environment.probe.hasCurrentUser = [] { return false; };
    environment.probe.currentUserAnonymous = []() -> std::optional<bool> { return std::nullopt; };
    environment.texts = RouterTexts::english();
    return environment;
}

std::string parameter(const ScreenSpec& page, const std::string& name) {
    for (const auto& [key, value] : page.parameters) {
        if (key == name) {
            return value;
        }
    }
    return "<absent>";
}

class AppRouterAssemblyTest : public ::testing::Test {
protected:
    ManualScheduler scheduler_;
    SplashAnimationFlag splash_;
    DeferredRouteRegistry libraries_;
};

TEST_F(AppRouterAssemblyTest, StartsAtTheReaderWorkspace) {
    FakeSession session{RouterAuthState::signedOut(), false};
    AppRouterHost host(environmentFor(session), scheduler_, splash_, libraries_);
    EXPECT_EQ(host.router().lastRedirectChain(), (std::vector<std::string>{"/splash", "/viewer"}));
    EXPECT_EQ(host.router().currentState().location, "/viewer");
}

TEST_F(AppRouterAssemblyTest, RealTableRoutes) {
    const struct {
        const char* name;
        RouterAuthState auth;
        bool backendUp;
        const char* location;
        const char* finalLocation;
    } rows[] = {
        {"signed out on a protected page", RouterAuthState::signedOut(), true, "/documents", "/login?open=%2Fdocuments"},
        {"still loading", RouterAuthState::loading(), true, "/documents", "/documents"},
        {"sign-in page without backend", RouterAuthState::signedOut(), false, "/login", "/viewer"},
        {"sign-in page with backend", RouterAuthState::signedIn(), true, "/login", "/login"},
        {"open tool", RouterAuthState::signedOut(), true, "/tools/pdf", "/tools/pdf"},
        {"guest-blocked tool", RouterAuthState::signedOut(), true, "/tools/vault", "/login?open=%2Ftools%2Fvault"},
        {"guest on a blocked tool", RouterAuthState::signedIn(true), true, "/tools/vault", "/viewer"},
        {"share prefix alone", RouterAuthState::signedOut(), true, "/share/", "/login?open=%2Fshare%2F"},
        {"share link", RouterAuthState::signedOut(), true, "/share/abc", "/share/abc"},
        {"remote viewer link", RouterAuthState::signedIn(), true, "/viewer?path=%5C%5Cserver%5Cx.pdf", "/not-on-this-device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSession session{row.auth, row.backendUp};
        AppRouterHost host(environmentFor(session), scheduler_, splash_, libraries_);
        host.router().go(row.location);
        EXPECT_EQ(host.router().currentState().location, row.finalLocation);
    }
}

TEST_F(AppRouterAssemblyTest, NotOnThisDeviceExplainsAMobileOnlyPlace) {
    const navigation::AppDestination* mobileOnly = nullptr;
    for (const auto& destination : navigation::appDestinations()) {
        if (destination.navigable() &&
            navigation::destinationPlatformBlock(destination, navigation::DestinationPlatform::desktop) ==
                navigation::DestinationBlock::mobileOnly) {
            mobileOnly = &destination;
            break;
        }
    }
    ASSERT_NE(mobileOnly, nullptr);
    FakeSession session;
    AppRouterHost host(environmentFor(session), scheduler_, splash_, libraries_);
    host.router().go("/not-on-this-device?place=" + mobileOnly->id);
    const ScreenSpec& page = host.router().currentScreen();
    EXPECT_EQ(page.screen, kWebUnavailableScreen);
    EXPECT_EQ(parameter(page, "title"), mobileOnly->title);
    EXPECT_EQ(parameter(page, "message"), mobileOnly->title + " needs a phone or tablet \xE2\x80\x94 it isn't available on this device.");

    host.router().go("/not-on-this-device");
    EXPECT_EQ(parameter(host.router().currentScreen(), "title"), "Page not found");
}

TEST_F(AppRouterAssemblyTest, SignInChangesRefreshOnceAndSplashCompletionRefreshes) {
    FakeSession session{RouterAuthState::loading(), true};
    AppRouterHost host(environmentFor(session), scheduler_, splash_, libraries_);
    host.router().go("/documents");
    int changes = 0;
    Subscription listener = host.router().addListener([&] { ++changes; });

    session.auth = RouterAuthState::signedOut();
    host.notifyRefresh();
    host.notifyRefresh();
    host.notifyRefresh();
    EXPECT_EQ(host.router().currentState().location, "/documents");
    scheduler_.runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(host.router().currentState().location, "/login?open=%2Fdocuments");

    session.auth = RouterAuthState::signedIn();
    host.router().go("/documents");
    splash_.complete();
    scheduler_.runUntilIdle();
    EXPECT_EQ(changes, 3);  // the navigation and the splash refresh

    host.dispose();
    host.notifyRefresh();
    scheduler_.runUntilIdle();
    EXPECT_EQ(changes, 3);
}

TEST_F(AppRouterAssemblyTest, LibrariesArePreloadedAfterConstruction) {
    FakeSession session;
    DeferredRouteLibrary& library = libraries_.declare("home_screen", DeferredRouteLibrary::compiledIn());
    AppRouterHost host(environmentFor(session), scheduler_, splash_, libraries_);
    EXPECT_FALSE(library.isLoaded());
    scheduler_.runUntilIdle();
    EXPECT_TRUE(library.isLoaded());
}

TEST_F(AppRouterAssemblyTest, ProviderRefreshesOnSignInStateChanges) {
    ProviderContainer container(scheduler_, {routerSchedulerProvider.overrideWithValue(&scheduler_)});
    auto host = container.read(appRouterProvider);
    scheduler_.runUntilIdle();
    host->router().go("/documents");
    EXPECT_EQ(host->router().currentState().location, "/documents");  // loading

    container.read(routerAuthStateProvider.notifier())->setState(RouterAuthState::signedOut());
    scheduler_.runUntilIdle();
    EXPECT_EQ(host->router().currentState().location, "/viewer");  // no backend: sign-in leads home
    EXPECT_EQ(container.read(appRouterProvider), host);
}

TEST(CatalogRouterTextsTest, ReadTheCurrentLanguage) {
    setCurrentAppLanguage("de");
    const RouterTexts texts = catalogRouterTexts();
    EXPECT_EQ(texts.text("routeNotFoundTitle"), "Seite nicht gefunden");
    EXPECT_EQ(texts.format("ovessaNavMobileOnly", {{"place", "Scanner"}}),
              "Scanner braucht ein Smartphone oder Tablet – auf diesem Gerät ist es nicht verfügbar.");
    EXPECT_EQ(texts.format("ovessaNavComputerOnly", {{"place", "X"}, {"site", std::string(kProductWebSite)}}),
              "X funktioniert auf einem Computer – öffne es in der Quorvel-Desktop-App oder auf quorvel.app.");
    setCurrentAppLanguage("en");
}

TEST(DescribeAppNavigationTest, DescribesARedirectedNavigation) {
    NavigationProbe probe;
    probe.backendUp = true;
    const auto lines = describeAppNavigation(probe, "/documents");
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines.value().at(0), "request: /documents");
    EXPECT_EQ(lines.value().at(1), "redirect: /login?open=%2Fdocuments");
    EXPECT_EQ(lines.value().at(2), "final: /login?open=%2Fdocuments");

    probe.extraJson = "{\"path\":";
    const auto refused = describeAppNavigation(probe, "/viewer");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().code, "route_extra_invalid");
}

}  // namespace
}  // namespace quorvel::router
