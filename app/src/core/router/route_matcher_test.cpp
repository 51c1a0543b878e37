#include "core/router/route_matcher.h"

#include <gtest/gtest.h>

namespace quorvel::router {
namespace {

std::vector<RouteDef> table() {
    const char* patterns[][2] = {
        {"/", "landing"},
        {"/quotes/new", "quoteNew"},
        {"/quotes/:id", "quoteDetail"},
        {"/tools", "tools"},
        {"/invite/:orgId/:memberId", "invite"},
        {"/tools/cv/:id", "cvEditor"},
    };
    std::vector<RouteDef> routes;
    for (const auto& pattern : patterns) {
        routes.push_back(RouteDef{pattern[0], pattern[1], {}, {}});
    }
    return routes;
}

struct MatchRow {
    const char* path;
    const char* route;  // nullptr: no match
    const char* matched;
    std::map<std::string, std::string> parameters;
};

TEST(RouteMatcherTest, FirstMatchingRouteWins) {
    const MatchRow rows[] = {
        {"/", "landing", "/", {}},
        {"", "landing", "/", {}},
        {"/quotes/new", "quoteNew", "/quotes/new", {}},
        {"/quotes/q1", "quoteDetail", "/quotes/q1", {{"id", "q1"}}},
        {"/quotes/", nullptr, "", {}},
        {"/quotes", nullptr, "", {}},
        {"/quotes/a/b", nullptr, "", {}},
        {"/tools/", "tools", "/tools", {}},
        {"/tools//", nullptr, "", {}},
        {"/Tools", nullptr, "", {}},
        {"/invite/o1/m%202", "invite", "/invite/o1/m%202", {{"orgId", "o1"}, {"memberId", "m 2"}}},
        {"/invite//m", nullptr, "", {}},
        {"/tools/cv/a%2Fb", "cvEditor", "/tools/cv/a%2Fb", {{"id", "a/b"}}},
        {"/tools/cv/a+b", "cvEditor", "/tools/cv/a+b", {{"id", "a+b"}}},
        {"/tools/cv/%FF", nullptr, "", {}},
        {"/tools/cv/..", "cvEditor", "/tools/cv/..", {{"id", ".."}}},
        {"relative", nullptr, "", {}},
    };
    const auto routes = table();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const auto match = matchRoutes(routes, row.path);
        if (row.route == nullptr) {
            EXPECT_FALSE(match);
            continue;
        }
        ASSERT_TRUE(match);
        EXPECT_EQ(routes[match->routeIndex].name, row.route);
        EXPECT_EQ(match->matchedLocation, row.matched);
        EXPECT_EQ(match->pathParameters, row.parameters);
    }
}

TEST(RouteMatcherTest, FillsPatternsForNamedLocations) {
    EXPECT_EQ(fillPattern("/invite/:orgId/:memberId", {{"orgId", "o 1"}, {"memberId", "a/b"}}).value(),
              "/invite/o%201/a%2Fb");
    EXPECT_EQ(fillPattern("/", {}).value(), "/");
    const auto missing = fillPattern("/quotes/:id", {});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().code, "missing_parameter");
    EXPECT_FALSE(fillPattern("/quotes/:id", {{"id", ""}}).ok());
    EXPECT_EQ(patternParameterNames("/invite/:orgId/:memberId"), (std::vector<std::string>{"orgId", "memberId"}));
}

}  // namespace
}  // namespace quorvel::router
