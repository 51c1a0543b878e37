#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;

class StartRoutesTest : public RouteTableFixture {};

TEST_F(StartRoutesTest, EveryRowInRegistrationOrder) {
    const std::vector<RouteRow> rows = {
        {"/splash", "splash", "SplashScreen"},
        {"/", "landing", "LandingScreen", lib("landingScreenLib"), {{"section", kNone}}},
        {"/login", "login", "LoginScreen", {"RouteReadyMark:login"}},
        {"/phone-login", "phoneLogin", "PhoneLoginScreen", lib("phoneLoginScreenLib")},
        {"/register", "register", "RegisterScreen", lib("registerScreenLib")},
        {"/quotes", "quotes", "QuotesScreen", lib("quotesScreenLib")},
        {"/quotes/new", "quoteNew", "QuoteEditorScreen", lib("quoteEditorScreenLib")},
        {"/quotes/:id",
         "quoteDetail",
         "QuoteDetailScreen",
         lib("quoteDetailScreenLib"),
         {{"quoteId", "q-17"}},
         "/quotes/q-17"},
        {"/scheduling", "scheduling", "SchedulingScreen", lib("schedulingScreenLib")},
        {"/scheduling/new", "appointmentNew", "AppointmentEditorScreen", lib("appointmentEditorScreenLib")},
        {"/tools/review-requests", "reviewRequests", "ReviewRequestsScreen", lib("reviewRequestsScreenLib")},
        {"/tools/review-requests/settings", "reviewRequestSettings", "ReviewSettingsScreen",
         lib("reviewSettingsScreenLib")},
        {.pattern = "/home", .name = "home", .screen = "", .redirect = "/dashboard"},
        {"/dashboard",
         "dashboard",
         "HomeScreen",
         {"deferred:homeScreenLib", "restoringShell", "RouteReadyMark:dashboard"},
         {{"initialTabIndex", "0"}}},
        {"/workspace",
         "workspaceHome",
         "WorkspaceHomeScreen",
         {"restoringShell:workspace", "RouteReadyMark:workspace"}},
        {"/workspace/templates",
         "documentTemplates",
         "TemplatesGalleryScreen",
         {"deferred:templatesGalleryLib", "restoringShell", "WorkspaceShell:templates"}},
        {"/workspace/documents", "workspaceDocuments", "WorkspaceLibraryScreen", {"restoringShell"}, {{"view", "all"}}},
        {"/files", "files", "HomeScreen", libShell("homeScreenLib"), {{"initialTabIndex", "1"}}},
        {"/tools", "toolsTab", "HomeScreen", libShell("homeScreenLib"), {{"initialTabIndex", "2"}}},
        {"/onboarding", "onboardingSlides", "OnboardingScreen", lib("onboardingScreenLib")},
    };
    expectTable(startRoutes(), rows);
}

TEST_F(StartRoutesTest, NewIsNeverTakenAsAQuoteId) {
    EXPECT_EQ(open("/quotes/new").state.name, "quoteNew");
    EXPECT_EQ(open("/quotes/new2").state.name, "quoteDetail");
}

TEST_F(StartRoutesTest, LandingOpensTheSectionOfTheQuery) {
    EXPECT_EQ(parameterOf(screenAt("/?section=pricing"), "section"), "pricing");
    EXPECT_EQ(parameterOf(screenAt("/?section="), "section"), "");
}

TEST_F(StartRoutesTest, WorkspaceLibraryViewIsTheExactMemberName) {
    struct Case {
        const char* location;
        const char* view;
    };
    const std::vector<Case> cases = {
        {"/workspace/documents?view=all", "all"},         {"/workspace/documents?view=recent", "recent"},
        {"/workspace/documents?view=starred", "starred"}, {"/workspace/documents?view=shared", "shared"},
        {"/workspace/documents?view=trash", "trash"},     {"/workspace/documents?view=Starred", "all"},
        {"/workspace/documents?view=x", "all"},           {"/workspace/documents?view=", "all"},
        {"/workspace/documents?view=starred%20", "all"},  {"/workspace/documents", "all"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parameterOf(screenAt(c.location), "view"), c.view) << c.location;
    }
}

TEST_F(StartRoutesTest, HomeRedirectsToTheDashboard) {
    const NavigationResolution resolution = open("/home?tab=1");
    EXPECT_EQ(resolution.chain, (std::vector<std::string>{"/home?tab=1", "/dashboard"}));
    EXPECT_EQ(resolution.state.name, "dashboard");
}

TEST_F(StartRoutesTest, FilesAndToolsShowOneHomeScreenOnDifferentTabs) {
    const ScreenSpec files = screenAt("/files");
    const ScreenSpec tools = screenAt("/tools/");
    EXPECT_EQ(files.screen, tools.screen);
    EXPECT_NE(files.parameters, tools.parameters);
}

}  // namespace
}  // namespace quorvel::router
