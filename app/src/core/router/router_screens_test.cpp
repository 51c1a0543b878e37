#include "core/router/router_screens.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/async/manual_scheduler.h"
#include "core/router/router_screen_controllers.h"
#include "core/router/router_texts_english.h"

namespace quorvel::router {
namespace {

using namespace std::chrono_literals;

std::string parameter(const ScreenSpec& page, const std::string& name) {
    for (const auto& [key, value] : page.parameters) {
        if (key == name) {
            return value;
        }
    }
    return "<absent>";
}

TEST(RouterScreensTest, WrappersGoOutsideIn) {
    ScreenSpec home;
    home.screen = "HomeScreen";
    const ScreenSpec wrapped = restoringShell(routeReadyMark(home));
    EXPECT_EQ(wrapped.screen, "HomeScreen");
    EXPECT_EQ(wrapped.wrappers, (std::vector<std::string>{"restoringShell", "RouteReadyMark:dashboard"}));
    EXPECT_EQ(workspaceRestoringShell(routeReadyMark(home, "workspace")).wrappers,
              (std::vector<std::string>{"restoringShell:workspace", "RouteReadyMark:workspace"}));
    EXPECT_EQ(errorRedirectScreen().parameters.size(), 0u);
    EXPECT_EQ(parameter(errorRedirectScreen("/x?y=1"), "location"), "/x?y=1");
}

TEST(RouterScreensTest, NotOnThisDevicePage) {
    const std::map<std::string, UnavailableDestination> destinations = {
        {"scanner", {"Scanner", "camera", false, PlatformBlock::mobileOnly}},
        {"site", {"Site builder", "web", false, PlatformBlock::computerOnly}},
        {"wide", {"Boards", "board", false, PlatformBlock::largeScreenOnly}},
        {"web", {"Billing", "card", false, PlatformBlock::webOnly}},
        {"desk", {"Bridge", "bridge", false, PlatformBlock::desktopOnly}},
        {"other", {"Radar", "radar", false, PlatformBlock::notOnPlatform}},
        {"hidden", {"Hidden", "x", true, PlatformBlock::mobileOnly}},
    };
    const auto lookup = [&](std::string_view id) -> std::optional<UnavailableDestination> {
        const auto found = destinations.find(std::string(id));
        if (found == destinations.end()) {
            return std::nullopt;
        }
        return found->second;
    };
    const RouteBuilder builder = notOnThisDeviceRouteBuilder(lookup, RouterTexts::english());

    const struct {
        const char* place;  // nullptr: no "place"
        const char* title;
        const char* message;
        const char* icon;
    } rows[] = {
        {nullptr, "Page not found", "This page doesn't exist or has moved.", "notFound"},
        {"unknown", "Page not found", "This page doesn't exist or has moved.", "notFound"},
        {"hidden", "Page not found", "This page doesn't exist or has moved.", "notFound"},
        {"scanner", "Scanner", "Scanner needs a phone or tablet \xE2\x80\x94 it isn't available on this device.", "camera"},
        {"site", "Site builder",
         "Site builder works on a computer \xE2\x80\x94 open it in the Quorvel desktop app or at quorvel.app.", "web"},
        {"wide", "Boards", "Boards needs a bigger screen. Open it on a tablet, in the Quorvel desktop app or at quorvel.app.",
         "board"},
        {"web", "Billing", "Billing is only on the Quorvel website.", "card"},
        {"desk", "Bridge", "Bridge is only in the Quorvel desktop app.", "bridge"},
        {"other", "Radar", "Radar isn't available on this device.", "radar"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.place ? row.place : "no place");
        RouteState state;
        if (row.place) {
            state.queryParameters["place"] = row.place;
        }
        const ScreenSpec page = builder(state);
        EXPECT_EQ(page.screen, kWebUnavailableScreen);
        EXPECT_EQ(parameter(page, "title"), row.title);
        EXPECT_EQ(parameter(page, "message"), row.message);
        EXPECT_EQ(parameter(page, "icon"), row.icon);
    }
}

TEST(RouterScreensTest, EnglishFallbackMatchesTheCatalog) {
    std::ifstream file(QUORVEL_ROUTER_CATALOG);
    ASSERT_TRUE(file) << QUORVEL_ROUTER_CATALOG;
    const nlohmann::json catalog = nlohmann::json::parse(file);
    for (const auto& [key, english] : englishRouterTexts()) {
        SCOPED_TRACE(std::string(key));
        ASSERT_TRUE(catalog.contains(key));
        EXPECT_EQ(catalog.at(std::string(key)).at("en").get<std::string>(), english);
        EXPECT_EQ(catalog.at(std::string(key)).size(), 24u + (catalog.at(std::string(key)).contains("args") ? 1u : 0u));
    }
    EXPECT_EQ(catalog.size(), englishRouterTexts().size());
}

TEST(SplashScreenControllerTest, CompletesTheFlagOnceAfterTheDelay) {
    ManualScheduler scheduler;
    SplashAnimationFlag flag;
    int changes = 0;
    Subscription listener = flag.addListener([&] { ++changes; });

    SplashScreenController splash(scheduler, flag);
    splash.shown();
    scheduler.advance(kSplashDelay - 1ms);
    EXPECT_FALSE(flag.value());
    scheduler.advance(1ms);
    EXPECT_TRUE(flag.value());
    EXPECT_EQ(changes, 1);

    SplashScreenController again(scheduler, flag);
    again.shown();
    scheduler.advance(kSplashDelay);
    EXPECT_EQ(changes, 1);
}

TEST(SplashScreenControllerTest, LeavingEarlyLeavesTheFlagFalse) {
    ManualScheduler scheduler;
    SplashAnimationFlag flag;
    {
        SplashScreenController splash(scheduler, flag);
        splash.shown();
        scheduler.advance(1000ms);
    }
    scheduler.advance(1000ms);
    EXPECT_FALSE(flag.value());
}

TEST(ErrorRedirectControllerTest, ReplacesWithLoginAfterTheDelayIfStillShown) {
    ManualScheduler scheduler;
    std::vector<std::string> replaced;
    ErrorRedirectController shown(scheduler, [&](const std::string& location) { replaced.push_back(location); });
    shown.shown();
    scheduler.advance(299ms);
    EXPECT_TRUE(replaced.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(replaced, (std::vector<std::string>{"/login"}));

    ErrorRedirectController left(scheduler, [&](const std::string& location) { replaced.push_back(location); });
    left.shown();
    scheduler.advance(100ms);
    left.hidden();
    scheduler.advance(kErrorRedirectDelay);
    EXPECT_EQ(replaced.size(), 1u);
}

}  // namespace
}  // namespace quorvel::router
