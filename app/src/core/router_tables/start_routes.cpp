#include "core/router_tables/app_route_table.h"

#include "core/router/router_screens.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router {
namespace {

using namespace tables;

constexpr std::string_view kHomeScreen = "HomeScreen";

// The library views of the workspace; any other text (or none) opens "all".
std::string libraryView(const std::optional<std::string>& view) {
    for (const char* member : {"all", "recent", "starred", "shared", "trash"}) {
        if (view == member) {
            return member;
        }
    }
    return "all";
}

// The home screen on one of its tabs, inside the restoring shell.
RouteDef homeTabRoute(std::string path, std::string name, int tabIndex) {
    return route(std::move(path), std::move(name), {"homeScreenLib"},
                 [tabIndex](const RouteState&) {
                     return screen(kHomeScreen, {{"initialTabIndex", parameter_text::integer(tabIndex)}});
                 },
                 {.shell = Shell::restoring});
}

}  // namespace

std::vector<RouteDef> startRoutes() {
    std::vector<RouteDef> routes;
    routes.push_back(route("/splash", "splash", {}, [](const RouteState&) { return splashScreen(); }));
    routes.push_back(route("/", "landing", {"landingScreenLib"}, [](const RouteState& state) {
        return screen("LandingScreen", {{"section", parameter_text::text(queryParameter(state, "section"))}});
    }));
    routes.push_back(
        route("/login", "login", {}, [](const RouteState&) { return routeReadyMark(screen("LoginScreen"), "login"); }));
    routes.push_back(screenRoute("/phone-login", "phoneLogin", "PhoneLoginScreen", {"phoneLoginScreenLib"}));
    routes.push_back(screenRoute("/register", "register", "RegisterScreen", {"registerScreenLib"}));
    routes.push_back(screenRoute("/quotes", "quotes", "QuotesScreen", {"quotesScreenLib"}));
    // Before "/quotes/:id", so that "new" is never taken as a quote id.
    routes.push_back(screenRoute("/quotes/new", "quoteNew", "QuoteEditorScreen", {"quoteEditorScreenLib"}));
    routes.push_back(route("/quotes/:id", "quoteDetail", {"quoteDetailScreenLib"}, [](const RouteState& state) {
        return screen("QuoteDetailScreen", {{"quoteId", pathParameterOrEmpty(state, "id")}});
    }));
    routes.push_back(screenRoute("/scheduling", "scheduling", "SchedulingScreen", {"schedulingScreenLib"}));
    routes.push_back(
        screenRoute("/scheduling/new", "appointmentNew", "AppointmentEditorScreen", {"appointmentEditorScreenLib"}));
    routes.push_back(
        screenRoute("/tools/review-requests", "reviewRequests", "ReviewRequestsScreen", {"reviewRequestsScreenLib"}));
    routes.push_back(screenRoute("/tools/review-requests/settings", "reviewRequestSettings", "ReviewSettingsScreen",
                                 {"reviewSettingsScreenLib"}));
    routes.push_back(redirectRoute("/home", "home", "/dashboard"));
    routes.push_back(
        route("/dashboard", "dashboard", {"homeScreenLib"},
              [](const RouteState&) {
                  return routeReadyMark(screen(kHomeScreen, {{"initialTabIndex", parameter_text::integer(0)}}));
              },
              {.shell = Shell::restoring}));
    routes.push_back(route("/workspace", "workspaceHome", {}, [](const RouteState&) {
        return workspaceRestoringShell(routeReadyMark(screen("WorkspaceHomeScreen"), "workspace"));
    }));
    routes.push_back(route("/workspace/templates", "documentTemplates", {"templatesGalleryLib"},
                           [](const RouteState&) {
                               ScreenSpec gallery = screen("TemplatesGalleryScreen");
                               gallery.wrappers.insert(gallery.wrappers.begin(),
                                                       std::string(kWorkspaceShellWrapperPrefix) + "templates");
                               return gallery;
                           },
                           {.shell = Shell::restoring}));
    routes.push_back(
        route("/workspace/documents", "workspaceDocuments", {},
              [](const RouteState& state) {
                  return screen("WorkspaceLibraryScreen", {{"view", libraryView(queryParameter(state, "view"))}});
              },
              {.shell = Shell::restoring}));
    routes.push_back(homeTabRoute("/files", "files", 1));
    routes.push_back(homeTabRoute("/tools", "toolsTab", 2));
    routes.push_back(screenRoute("/onboarding", "onboardingSlides", "OnboardingScreen", {"onboardingScreenLib"}));
    return routes;
}

}  // namespace quorvel::router
