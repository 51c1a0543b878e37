#include "core/router/global_redirect.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/router/app_router.h"
#include "core/router/router_test_support.h"

namespace quorvel::router {
namespace {

using nlohmann::json;
using testing::logLinesContaining;
using testing::simpleRoute;

std::vector<RouteDef> routeTable() {
    std::vector<RouteDef> routes;
    // A legacy alias first, as in the real table; it redirects on its own.
    routes.push_back(simpleRoute("/old-docs", "oldDocs", [](const RouteState&) { return std::optional<std::string>("/documents"); }));
    for (const char* path : {"/splash", "/", "/onboarding", "/dashboard", "/viewer", "/login", "/register", "/documents",
                             "/tools", "/tools/pdf", "/tools/vault", "/tools/corpus-chat", "/tools/measure", "/tools/boom",
                             "/share/:id", "/linkery/edit", "/linkery/:username", "/tools/cv/:id", "/not-on-this-device",
                             "/explorer", "/transfers/import/:slug", "/about", "/careers/:job", "/tools/document-preview"}) {
        routes.push_back(simpleRoute(path, path));
    }
    return routes;
}

struct Session {
    RouterAuthState auth = RouterAuthState::signedOut();
    bool backendUp = true;
    bool backendUser = false;
    bool backendAnonymous = false;
};

RouterSettings settingsFor(const Session& session) {
    RouterDependencies dependencies;
    dependencies.destinationPlatformRedirect = [](std::string_view location) -> std::optional<std::string> {
        if (location == "/tools/measure") {
            return "/not-on-this-device?place=measure";
        }
        return std::nullopt;
    };
    dependencies.transferImportRoute = [](std::string_view location) -> std::optional<std::string> {
        if (location.starts_with("/transfer/")) {
            return "/transfers/import/" + std::string(location.substr(10));
        }
        return std::nullopt;
    };
    dependencies.isTransferImportPath = [](std::string_view path) { return path.starts_with("/transfers/import/"); };
    dependencies.isGuestBlockedLocation = [](std::string_view location) {
        if (location == "/tools/boom") {
            throw std::runtime_error("policy failed");
        }
        return location == "/tools/vault";
    };
    dependencies.legacyToolAliasPatterns = {"/old-docs"};

    CloudAuthProbe probe;
    probe.hasInitialisedApp = [session] { return session.backendUp; };
    probe.hasCurrentUser = [session] { return session.backendUser; };
    probe.currentUserAnonymous = [session] { return std::optional<bool>(session.backendAnonymous); };

    auto redirect = std::make_shared<const GlobalRedirect>(dependencies, [session] { return session.auth; }, probe);
    RouterSettings settings;
    settings.routes = routeTable();
    settings.redirect = GlobalRedirect::asRouteRedirect(redirect);
    return settings;
}

struct Row {
    const char* name;
    Session session;
    const char* location;
    json extra;
    const char* finalLocation;
    const char* log = nullptr;
};

const Session signedOut{};
const Session loading{RouterAuthState::loading()};
const Session failed{RouterAuthState::error()};
const Session signedIn{RouterAuthState::signedIn()};
const Session guest{RouterAuthState::signedIn(true)};
const Session anonymousBackendUser{RouterAuthState::signedOut(), true, true, true};
const Session noBackend{RouterAuthState::signedOut(), false};

TEST(GlobalRedirectTest, EveryNavigationEndsWhereTheRulesSay) {
    const Row rows[] = {
        {"start", noBackend, "/splash", nullptr, "/viewer"},
        {"start signed in", signedIn, "/splash", nullptr, "/viewer"},
        {"root", signedOut, "/", nullptr, "/viewer"},
        {"onboarding", signedIn, "/onboarding", nullptr, "/viewer"},
        {"dashboard", guest, "/dashboard", nullptr, "/viewer"},
        {"guest on a blocked tool", guest, "/tools/vault", nullptr, "/viewer"},
        {"guest on an open page", guest, "/documents", nullptr, "/documents"},
        {"anonymous backend user is a guest", anonymousBackendUser, "/tools/vault", nullptr, "/viewer"},
        {"share prefix alone", signedOut, "/share/", nullptr, "/login?open=%2Fshare%2F"},
        {"share link", signedOut, "/share/x", nullptr, "/share/x"},
        {"link in bio", signedOut, "/linkery/alice", nullptr, "/linkery/alice"},
        {"link in bio editor", signedOut, "/linkery/edit", nullptr, "/login?open=%2Flinkery%2Fedit"},
        {"link in bio deeper", signedOut, "/linkery/alice/more", nullptr, "/login?open=%2Flinkery%2Falice%2Fmore"},
        {"protected page signed out", signedOut, "/documents", nullptr, "/login?open=%2Fdocuments"},
        {"protected page while loading", loading, "/documents", nullptr, "/documents"},
        {"protected page signed in", signedIn, "/documents", nullptr, "/documents"},
        {"backend user counts as signed in", Session{RouterAuthState::signedOut(), true, true}, "/documents", nullptr, "/documents"},
        {"search moves to draft", signedOut, "/documents?q=tax&a=1", nullptr, "/login?open=%2Fdocuments%3Fa%3D1%26draft%3Dtax"},
        {"open tool signed out", signedOut, "/tools/pdf", nullptr, "/tools/pdf"},
        {"tools hub signed out", signedOut, "/tools", nullptr, "/tools"},
        {"blocked tool signed out", signedOut, "/tools/vault", nullptr, "/login?open=%2Ftools%2Fvault"},
        {"parameter with slash", signedIn, "/tools/cv/a%2Fb", nullptr, "/not-on-this-device", "parameter is not one segment"},
        {"parameter of two dots", signedIn, "/tools/cv/..", nullptr, "/not-on-this-device", "parameter is not one segment"},
        {"parameter of three dots", signedIn, "/tools/cv/...", nullptr, "/tools/cv/..."},
        {"viewer path names a host", signedIn, "/viewer?path=%2F%2Fserver%2Fx.pdf", nullptr, "/not-on-this-device",
         "path names another host"},
        {"viewer path names its file", signedIn, "/viewer?path=C:/x.pdf", nullptr, "/not-on-this-device",
         "names its own file source"},
        {"viewer path with library id", signedIn, "/viewer?path=C:/x.pdf&documentId=d1", nullptr,
         "/viewer?path=C:/x.pdf&documentId=d1"},
        {"viewer file in the extra", signedIn, "/viewer?path=C:/x.pdf", json{{"path", "C:/x.pdf"}}, "/viewer?path=C:/x.pdf"},
        {"preview path names its file", signedOut, "/tools/document-preview?url=https://x/y.pdf", nullptr,
         "/not-on-this-device", "names its own file source"},
        {"login without backend", noBackend, "/login", nullptr, "/viewer"},
        {"login with backend", signedOut, "/login", nullptr, "/login"},
        {"login signed in", signedIn, "/login", nullptr, "/login"},
        {"explorer signed out", signedOut, "/explorer", nullptr, "/explorer"},
        {"public page signed out", signedOut, "/about", nullptr, "/about"},
        {"careers page", signedOut, "/careers/dev", nullptr, "/careers/dev"},
        {"sign-in error on protected page", failed, "/documents", nullptr, "/login"},
        {"sign-in error on public page", failed, "/about", nullptr, "/about"},
        {"sign-in error on link in bio", failed, "/linkery/bob", nullptr, "/linkery/bob"},
        {"corpus chat with a file signed out", signedOut, "/tools/corpus-chat", json{{"path", "C:/x.pdf"}}, "/viewer"},
        {"corpus chat with a file as guest", guest, "/tools/corpus-chat", json{{"path", "C:/x.pdf"}}, "/viewer"},
        {"corpus chat with a file signed in", signedIn, "/tools/corpus-chat", json{{"path", "C:/x.pdf"}}, "/tools/corpus-chat"},
        {"corpus chat without a file", signedOut, "/tools/corpus-chat", nullptr, "/tools/corpus-chat"},
        {"not offered on the desktop", signedIn, "/tools/measure", nullptr, "/not-on-this-device?place=measure"},
        {"transfer link", signedOut, "/transfer/abc", nullptr, "/transfers/import/abc"},
        {"legacy alias redirects on its own", signedOut, "/old-docs", nullptr, "/login?open=%2Fdocuments"},
        {"failing rule means no redirect", signedOut, "/tools/boom", nullptr, "/tools/boom"},
        {"unmatched page signed out", signedOut, "/nowhere", nullptr, "/login?open=%2Fnowhere"},
    };
    ManualScheduler scheduler;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppRouter router(settingsFor(row.session), scheduler);
        const std::size_t logsBefore = row.log ? logLinesContaining(row.log) : 0;
        router.go(row.location, row.extra.is_null() ? RouteExtra{} : RouteExtra::plain(row.extra));
        EXPECT_EQ(router.currentState().location, row.finalLocation);
        if (row.log) {
            EXPECT_EQ(logLinesContaining(row.log), logsBefore + 1);
        }
    }
}

TEST(GlobalRedirectTest, GuestOnBlockedToolTakesTwoRedirects) {
    ManualScheduler scheduler;
    AppRouter router(settingsFor(guest), scheduler);
    router.go("/tools/vault");
    EXPECT_EQ(router.lastRedirectChain(), (std::vector<std::string>{"/tools/vault", "/dashboard", "/viewer"}));
}

TEST(GlobalRedirectTest, RefusedLinksLogTheExactTexts) {
    ManualScheduler scheduler;
    AppRouter router(settingsFor(signedIn), scheduler);
    const std::size_t before = logLinesContaining("W Router: refused a link whose parameter is not one segment");
    router.go("/tools/cv/a%2Fb");
    EXPECT_EQ(logLinesContaining("W Router: refused a link whose parameter is not one segment"), before + 1);
}

TEST(GlobalRedirectTest, SignInQueriesFallBackOnErrors) {
    CloudAuthProbe throwing;
    throwing.hasInitialisedApp = []() -> bool { throw std::runtime_error("no backend"); };
    EXPECT_TRUE(isFirebaselessDesktop(throwing));
    EXPECT_FALSE(hasCurrentBackendUser(throwing));
    EXPECT_FALSE(isCurrentBackendUserAnonymous(throwing));
    EXPECT_TRUE(isFirebaselessDesktop(CloudAuthProbe{}));
    EXPECT_FALSE(isFirebaselessDesktop(CloudAuthProbe{[] { return true; }, {}, {}}));

    CloudAuthProbe flagAbsent{[] { return true; }, [] { return true; }, []() -> std::optional<bool> { return std::nullopt; }};
    EXPECT_FALSE(isCurrentBackendUserAnonymous(flagAbsent));
    EXPECT_TRUE(hasCurrentBackendUser(flagAbsent));
    EXPECT_TRUE(isGuestAuthState(RouterAuthState::signedIn(true), CloudAuthProbe::none()));
    EXPECT_FALSE(isGuestAuthState(RouterAuthState::signedIn(false), CloudAuthProbe::none()));
}

TEST(GlobalRedirectTest, Classifications) {
    const auto noTransfers = std::function<bool(std::string_view)>();
    EXPECT_TRUE(isPublicLocation("/settings/privacy", noTransfers));
    EXPECT_TRUE(isPublicLocation("/invite/o/m", noTransfers));
    EXPECT_FALSE(isPublicLocation("/invite/", noTransfers));
    EXPECT_FALSE(isPublicLocation("/About", noTransfers));
    EXPECT_TRUE(isPublicLocation("/viewer", noTransfers));
    EXPECT_FALSE(isPublicLocation("/careers-x", noTransfers));
    EXPECT_TRUE(isAuthPage("/phone-login"));
    EXPECT_FALSE(isAuthPage("/login/"));
}

}  // namespace
}  // namespace quorvel::router
