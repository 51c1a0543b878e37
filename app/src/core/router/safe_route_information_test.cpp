#include "core/router/safe_route_information.h"

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/router/app_router.h"
#include "core/router/router_test_support.h"

namespace quorvel::router {
namespace {

using nlohmann::json;

TEST(SafeRouteInformationTest, LocationsWithEmptyPathBecomeRoot) {
    const struct {
        const char* name;
        const char* location;
        std::optional<std::string> sanitized;
    } rows[] = {
        {"only a query", "?x=1", "/?x=1"},
        {"only a fragment", "#top", "/#top"},
        {"scheme and authority dropped", "quorvel://host?x=1", "/?x=1"},
        {"empty", "", "/"},
        {"unparsable", "/a%zz", "/"},
        {"path present", "/documents?x=1", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto sanitized = sanitizeRouteInformation(RouteInformation{row.location, std::nullopt});
        if (!row.sanitized) {
            EXPECT_FALSE(sanitized);
            continue;
        }
        ASSERT_TRUE(sanitized);
        EXPECT_EQ(sanitized->location, *row.sanitized);
    }
}

TEST(SafeRouteInformationTest, RestorationStateIsNormalisedInsideCopies) {
    const json state = {{"location", "not a uri %zz"},
                        {"other", 1},
                        {"imperativeMatches", json::array({json{{"location", "/a"}}, json{{"location", "#f"}}, 7})}};
    const auto sanitized = sanitizeRouteInformation(RouteInformation{"/a", state});
    ASSERT_TRUE(sanitized);
    EXPECT_EQ(sanitized->location, "/a");
    const json& fixed = *sanitized->state;
    EXPECT_EQ(fixed["location"], "/");
    EXPECT_EQ(fixed["other"], 1);
    EXPECT_EQ(fixed["imperativeMatches"], json::array({json{{"location", "/a"}}, json{{"location", "/#f"}}, 7}));

    const json fine = {{"location", "/x"}, {"imperativeMatches", json::array({json{{"location", "/y"}}})}};
    EXPECT_FALSE(sanitizeRouteInformation(RouteInformation{"/x", fine}));
    EXPECT_FALSE(normalizedRestorationState(json::array()));
    EXPECT_FALSE(normalizedStoredLocation(json(3)));
}

TEST(SafeRouteInformationTest, ParserRestoresPagesAndTheirPlainExtras) {
    ManualScheduler scheduler;
    RouterSettings settings;
    settings.initialLocation = "/";
    settings.routes = {testing::simpleRoute("/", "root"), testing::simpleRoute("/a", "a"), testing::simpleRoute("/b", "b")};
    AppRouter router(std::move(settings), scheduler);
    SafeRouteInformationParser parser(router);

    router.go("/a", RouteExtra::plain(json{{"k", "v"}}));
    router.push("/b", RouteExtra::object(std::make_shared<const int>(5)));
    const RouteInformation saved = parser.restoreRouteInformation();
    EXPECT_EQ(saved.location, "/b");

    router.go("/");
    parser.parseRouteInformation(saved);
    ASSERT_EQ(router.pages().size(), 2u);
    EXPECT_EQ(router.pages()[0].state.location, "/a");
    EXPECT_EQ(router.pages()[0].state.extra.plainValue(), json({{"k", "v"}}));
    EXPECT_EQ(router.pages()[1].state.location, "/b");
    EXPECT_TRUE(router.pages()[1].state.extra.isNone());  // typed objects do not survive

    parser.parseRouteInformation(RouteInformation{"?x=1", std::nullopt});
    EXPECT_EQ(router.currentState().location, "/?x=1");
    EXPECT_EQ(router.currentState().name, "root");
}

}  // namespace
}  // namespace quorvel::router
