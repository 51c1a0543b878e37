#include "core/router/route_location.h"

#include <gtest/gtest.h>

#include "core/router/app_routes.h"

namespace quorvel::router {
namespace {

struct ParseRow {
    const char* name;
    const char* text;
    bool parses;
    const char* path;
    const char* query;     // nullptr: none
    const char* fragment;  // nullptr: none
};

TEST(RouteLocationTest, SplitsAndRefusesLocations) {
    const ParseRow rows[] = {
        {"plain path", "/documents", true, "/documents", nullptr, nullptr},
        {"query and fragment", "/viewer?path=a&b=c#top", true, "/viewer", "path=a&b=c", "top"},
        {"empty query kept", "/a?", true, "/a", "", nullptr},
        {"only query", "?x=1", true, "", "x=1", nullptr},
        {"escape kept", "/a%20b", true, "/a%20b", nullptr, nullptr},
        {"blank allowed", "/a b", true, "/a b", nullptr, nullptr},
        {"broken escape", "/a%2", false, "", nullptr, nullptr},
        {"non-hex escape", "/a%zz", false, "", nullptr, nullptr},
        {"control character", "/a\nb", false, "", nullptr, nullptr},
        {"delete character", "/a\x7f", false, "", nullptr, nullptr},
        {"bad port", "http://host:port/x", false, "", nullptr, nullptr},
        {"unclosed ipv6", "http://[::1/x", false, "", nullptr, nullptr},
        {"invalid utf-8", "/\xff", false, "", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = parseLocation(row.text);
        ASSERT_EQ(parsed.has_value(), row.parses);
        if (!row.parses) {
            continue;
        }
        EXPECT_EQ(parsed->path, row.path);
        EXPECT_EQ(parsed->query, row.query ? std::optional<std::string>(row.query) : std::nullopt);
        EXPECT_EQ(parsed->fragment, row.fragment ? std::optional<std::string>(row.fragment) : std::nullopt);
        EXPECT_EQ(parsed->toString(), row.text);
    }
}

TEST(RouteLocationTest, SchemeAndAuthority) {
    const auto parsed = parseLocation("https://user@example.com:8080/p?q#f");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->scheme, "https");
    EXPECT_EQ(parsed->authority, "user@example.com:8080");
    EXPECT_EQ(parsed->path, "/p");
    EXPECT_EQ(parseLocation("//host/x")->authority, "host");
    EXPECT_FALSE(parseLocation("/x")->scheme);
    EXPECT_FALSE(parseLocation(std::string(kMaxLocationBytes + 1, 'a')));
}

TEST(RouteLocationTest, QueryDecodingKeepsLastAndAllValues) {
    const auto query = parseQuery("a=1&b=x+y&a=2&&c&d=%2Fdocs");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->last.at("a"), "2");
    EXPECT_EQ(query->all.at("a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(query->last.at("b"), "x y");
    EXPECT_EQ(query->last.at("c"), "");
    EXPECT_EQ(query->last.at("d"), "/docs");
    EXPECT_EQ(query->ordered.size(), 5u);
    EXPECT_FALSE(parseQuery("a=%FF"));
}

TEST(AppRoutesTest, LocationBuildersEncodeOnlyWhereTheyShould) {
    EXPECT_EQ(AppRoutes::whiteboardFor("my board"), "/tools/whiteboard/my%20board");
    EXPECT_EQ(AppRoutes::daublyCanvasFor("a/b"), "/tools/daubly/a%2Fb");
    EXPECT_EQ(AppRoutes::baseFor("my board"), "/tools/tabulon/bases/my board");
    EXPECT_EQ(AppRoutes::businessCardPublicFor("c1"), "/c/c1");
    EXPECT_EQ(AppRoutes::businessCardReceivedFor("r 1"), "/tools/business-card/received/r 1");
    EXPECT_EQ(AppRoutes::conversionFor("x"), "/tools/conversion/x");
    EXPECT_EQ(quorvelRootNavigatorKey().debugLabel, "quorvelRootNavigator");
    EXPECT_EQ(&quorvelRootNavigatorKey(), &quorvelRootNavigatorKey());
}

}  // namespace
}  // namespace quorvel::router
