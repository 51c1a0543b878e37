#include "core/router/app_router.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/router/describe_navigation.h"
#include "core/router/router_screens.h"
#include "core/router/router_test_support.h"

namespace quorvel::router {
namespace {

using testing::simpleRoute;

// Route "/r<i>" redirects to "/r<i+1>" up to "/r<last>", which shows its screen.
std::vector<RouteDef> redirectLadder(int last) {
    std::vector<RouteDef> routes;
    for (int i = 0; i <= last; ++i) {
        RouteRedirect next;
        if (i < last) {
            next = [i](const RouteState&) { return std::optional<std::string>("/r" + std::to_string(i + 1)); };
        }
        routes.push_back(simpleRoute("/r" + std::to_string(i), "r" + std::to_string(i), next));
    }
    return routes;
}

class AppRouterTest : public ::testing::Test {
protected:
    RouterSettings settings(std::vector<RouteDef> routes, std::string initial = "/home") {
        RouterSettings result;
        result.initialLocation = std::move(initial);
        result.routes = std::move(routes);
        return result;
    }

    std::vector<RouteDef> basicRoutes() {
        return {simpleRoute("/home", "home"), simpleRoute("/quotes/new", "quoteNew"),
                simpleRoute("/quotes/:id", "quoteDetail"), simpleRoute("/a", "a"), simpleRoute("/b", "b")};
    }

    ManualScheduler scheduler_;
};

TEST_F(AppRouterTest, StartsAtTheInitialLocation) {
    AppRouter router(settings(basicRoutes()), scheduler_);
    EXPECT_EQ(router.currentState().location, "/home");
    EXPECT_EQ(router.currentState().name, "home");
    EXPECT_EQ(router.currentScreen().screen, "homeScreen");
    EXPECT_EQ(initialLocationFor("/"), "/splash");
    EXPECT_EQ(initialLocationFor(""), "/splash");
    EXPECT_EQ(initialLocationFor("/documents"), "/documents");
}

TEST_F(AppRouterTest, StateCarriesQueryParametersAndDecodedPathParameters) {
    AppRouter router(settings(basicRoutes()), scheduler_);
    router.go("/quotes/q%201/?a=1&a=2&b=x+y#frag", RouteExtra::plain({{"k", 1}}));
    const RouteState& state = router.currentState();
    EXPECT_EQ(state.location, "/quotes/q%201/?a=1&a=2&b=x+y#frag");
    EXPECT_EQ(state.path, "/quotes/q%201/");
    EXPECT_EQ(state.matchedLocation, "/quotes/q%201");
    EXPECT_EQ(state.pattern, "/quotes/:id");
    EXPECT_EQ(state.pathParameters.at("id"), "q 1");
    EXPECT_EQ(state.queryParameters.at("a"), "2");
    EXPECT_EQ(state.queryParametersAll.at("a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(state.queryParameters.at("b"), "x y");
    EXPECT_EQ(state.fragment, "frag");
    EXPECT_EQ(state.extra.plainValue(), nlohmann::json({{"k", 1}}));
    EXPECT_TRUE(state.error.empty());
}

TEST_F(AppRouterTest, PageStackOperations) {
    AppRouter router(settings(basicRoutes()), scheduler_);
    const auto homeKey = router.currentState().pageKey;
    router.push("/a");
    router.push("/b");
    ASSERT_EQ(router.pages().size(), 3u);
    EXPECT_TRUE(router.canPop());

    const auto bKey = router.currentState().pageKey;
    router.replace("/quotes/7");
    EXPECT_EQ(router.currentState().name, "quoteDetail");
    EXPECT_EQ(router.currentState().pageKey, bKey);
    EXPECT_EQ(router.pages().size(), 3u);

    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.currentState().name, "a");
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.currentState().pageKey, homeKey);
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(router.pages().size(), 1u);

    router.push("/a");
    router.go("/b");
    EXPECT_EQ(router.pages().size(), 1u);
    EXPECT_NE(router.currentState().pageKey, homeKey);
}

TEST_F(AppRouterTest, NamedNavigation) {
    AppRouter router(settings(basicRoutes()), scheduler_);
    EXPECT_EQ(router.namedLocation("quoteDetail", {{"id", "a b"}}, {{"tab", "x y"}, {"n", "1"}}).value(),
              "/quotes/a%20b?tab=x+y&n=1");
    ASSERT_TRUE(router.goNamed("quoteDetail", {{"id", "a/b"}}).ok());
    EXPECT_EQ(router.currentState().location, "/quotes/a%2Fb");
    EXPECT_EQ(router.currentState().pathParameters.at("id"), "a/b");
    ASSERT_TRUE(router.pushNamed("home").ok());
    EXPECT_EQ(router.pages().size(), 2u);

    const auto unknown = router.goNamed("nowhere");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.failure().code, "unknown_route");
    const auto missing = router.goNamed("quoteDetail");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().code, "missing_parameter");
    EXPECT_EQ(router.currentState().name, "home");
}

TEST_F(AppRouterTest, RedirectLimit) {
    const struct {
        const char* name;
        int steps;
        bool error;
    } rows[] = {{"five redirects pass", 5, false}, {"six redirects fail", 6, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppRouter router(settings(redirectLadder(row.steps), "/r0"), scheduler_);
        EXPECT_EQ(!router.currentState().error.empty(), row.error);
        EXPECT_EQ(router.lastRedirectChain().size(), static_cast<std::size_t>(row.steps + 1));
        if (row.error) {
            EXPECT_NE(router.currentState().error.find("Too many redirects"), std::string::npos);
            EXPECT_EQ(router.currentScreen().screen, kErrorRedirectScreen);
            EXPECT_TRUE(router.currentState().name.empty());
        } else {
            EXPECT_EQ(router.currentState().location, "/r5");
        }
    }
}

TEST_F(AppRouterTest, FailedNavigationsEndAtTheErrorScreen) {
    std::vector<RouteDef> routes = basicRoutes();
    routes.push_back(simpleRoute("/loop1", "loop1", [](const RouteState&) { return std::optional<std::string>("/loop2"); }));
    routes.push_back(simpleRoute("/loop2", "loop2", [](const RouteState&) { return std::optional<std::string>("/loop1"); }));
    routes.push_back(simpleRoute("/to-bad", "toBad", [](const RouteState&) { return std::optional<std::string>("/x%zz"); }));
    routes.push_back(simpleRoute("/to-web", "toWeb", [](const RouteState&) { return std::optional<std::string>("https://x/"); }));
    routes.push_back(simpleRoute("/throws", "throws", [](const RouteState&) -> std::optional<std::string> {
        throw std::runtime_error("rule broke");
    }));
    RouteDef broken = simpleRoute("/broken", "broken");
    broken.builder = [](const RouteState&) -> ScreenSpec { throw std::runtime_error("no screen"); };
    routes.push_back(broken);
    routes.push_back(simpleRoute("/self", "self", [](const RouteState&) { return std::optional<std::string>("/self"); }));

    const struct {
        const char* location;
        const char* error;  // nullptr: no error
        const char* finalLocation;
    } rows[] = {
        {"/loop1", "Redirect loop: /loop1 -> /loop2 -> /loop1", "/loop1"},
        {"/to-bad", "cannot be parsed", "/x%zz"},
        {"/to-web", "cannot be parsed", "https://x/"},
        {"/throws", "rule broke", "/throws"},
        {"/broken", "no screen", "/broken"},
        {"/nowhere?x=1", "No route matches", "/nowhere?x=1"},
        {"/self", nullptr, "/self"},
    };
    AppRouter router(settings(routes), scheduler_);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.location);
        router.go(row.location);
        EXPECT_EQ(router.currentState().location, row.finalLocation);
        if (row.error == nullptr) {
            EXPECT_TRUE(router.currentState().error.empty());
            continue;
        }
        EXPECT_NE(router.currentState().error.find(row.error), std::string::npos) << router.currentState().error;
        EXPECT_EQ(router.currentScreen(), errorRedirectScreen(std::string(row.finalLocation)));
    }
}

TEST_F(AppRouterTest, CustomErrorBuilder) {
    RouterSettings custom = settings(basicRoutes());
    custom.errorBuilder = [](const RouteState& state) {
        ScreenSpec screen;
        screen.screen = "Oops";
        screen.parameters.emplace_back("why", state.error);
        return screen;
    };
    AppRouter router(std::move(custom), scheduler_);
    router.go("/missing");
    EXPECT_EQ(router.currentScreen().screen, "Oops");
}

TEST_F(AppRouterTest, GlobalRedirectRunsBeforeTheRouteRedirect) {
    std::vector<std::string> calls;
    std::vector<RouteDef> routes = basicRoutes();
    routes.push_back(simpleRoute("/old", "old", [&](const RouteState&) {
        calls.push_back("route /old");
        return std::optional<std::string>("/a");
    }));
    RouterSettings withGlobal = settings(routes);
    withGlobal.redirect = [&](const RouteState& state) -> std::optional<std::string> {
        calls.push_back("global " + state.matchedLocation);
        if (state.matchedLocation == "/b") {
            return "/old";
        }
        return std::nullopt;
    };
    AppRouter router(std::move(withGlobal), scheduler_);
    calls.clear();
    router.go("/b");
    EXPECT_EQ(router.currentState().location, "/a");
    EXPECT_EQ(calls, (std::vector<std::string>{"global /b", "global /old", "route /old", "global /a"}));
    EXPECT_EQ(router.lastRedirectChain(), (std::vector<std::string>{"/b", "/old", "/a"}));
}

TEST_F(AppRouterTest, RefreshRunsTheRedirectAgain) {
    bool blocked = false;
    RouterSettings withGlobal = settings(basicRoutes());
    withGlobal.redirect = [&](const RouteState& state) -> std::optional<std::string> {
        if (blocked && state.matchedLocation == "/a") {
            return "/b";
        }
        return std::nullopt;
    };
    AppRouter router(std::move(withGlobal), scheduler_);
    router.go("/a", RouteExtra::plain("kept"));
    const auto key = router.currentState().pageKey;
    router.refresh();
    EXPECT_EQ(router.currentState().location, "/a");
    EXPECT_EQ(router.currentState().pageKey, key);
    EXPECT_EQ(router.currentState().extra.plainValue(), "kept");

    blocked = true;
    router.refresh();
    EXPECT_EQ(router.currentState().location, "/b");
    EXPECT_EQ(router.pages().size(), 1u);
}

TEST_F(AppRouterTest, ListenersAndChangeStream) {
    AppRouter router(settings(basicRoutes()), scheduler_);
    int calls = 0;
    Subscription listener = router.addListener([&] { ++calls; });
    std::vector<std::string> streamed;
    Subscription stream = router.changes().listen([&](const RouteState& state) { streamed.push_back(state.location); });
    router.go("/a");
    router.push("/b");
    router.pop();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(streamed.empty());  // delivered through the scheduler
    scheduler_.runUntilIdle();
    EXPECT_EQ(streamed, (std::vector<std::string>{"/a", "/b", "/a"}));
    listener.cancel();
    router.go("/b");
    EXPECT_EQ(calls, 3);
}

TEST_F(AppRouterTest, DescribesANavigation) {
    std::vector<RouteDef> routes = basicRoutes();
    routes.push_back(simpleRoute("/old/:id", "old", [](const RouteState& state) {
        return std::optional<std::string>("/quotes/" + state.pathParameters.at("id") + "?tab=1");
    }));
    AppRouter router(settings(routes), scheduler_);
    EXPECT_EQ(describeNavigation(router, "/old/q1"),
              (std::vector<std::string>{"request: /old/q1", "redirect: /quotes/q1?tab=1", "final: /quotes/q1?tab=1",
                                        "route: quoteDetail (/quotes/:id)", "path parameter: id = q1", "query: tab = 1",
                                        "screen: quoteDetailScreen", "parameter: id = q1"}));
    EXPECT_EQ(router.currentState().location, "/home");
    const auto error = describeNavigation(router, "/zzz");
    EXPECT_EQ(error[2], "error: No route matches \"/zzz\"");
}

}  // namespace
}  // namespace quorvel::router
