#include "core/router/web_route_preservation.h"

#include <gtest/gtest.h>

namespace quorvel::router {
namespace {

const WebRoutePreservation::GuestBlockCheck kBlocked = [](std::string_view location) {
    return location == "/tools/vault";
};

TEST(WebRoutePreservationTest, SafePostAuthLocation) {
    const struct {
        const char* name;
        std::optional<std::string_view> text;
        std::optional<std::string> expected;
    } rows[] = {
        {"none", std::nullopt, std::nullopt},
        {"blank", "   ", std::nullopt},
        {"scheme", "https://evil.example/x", std::nullopt},
        {"custom scheme", "quorvel:/documents", std::nullopt},
        {"authority", "//evil.example/x", std::nullopt},
        {"two slashes after blanks", "  //evil", std::nullopt},
        {"relative path", "documents", std::nullopt},
        {"login", "/login", std::nullopt},
        {"register", "/register?x=1", std::nullopt},
        {"splash", "/splash", std::nullopt},
        {"root", "/", std::nullopt},
        {"unparsable", "/a%zz", std::nullopt},
        {"plain path", " /documents ", "/documents"},
        {"query kept", "/documents?a=1&b=x%20y", "/documents?a=1&b=x+y"},
        {"search becomes draft after the rest", "/documents?q=tax&a=1", "/documents?a=1&draft=tax"},
        {"search replaces draft in place", "/documents?draft=old&q=new&z=1", "/documents?draft=new&z=1"},
        {"repeated key keeps last", "/x?a=1&a=2", "/x?a=2"},
        {"empty query", "/x?", "/x"},
        {"fragment dropped", "/x#frag", "/x"},
        {"blanks and non-ascii in the path encoded", "/my docs/\xC3\xA9", "/my%20docs/%C3%A9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WebRoutePreservation::safePostAuthLocation(row.text), row.expected);
    }
}

// Found by the route_location fuzzer: blanks before a fragment ended the safe location with
// blanks, which a second pass trimmed away.
TEST(WebRoutePreservationTest, SafeLocationReadsBackUnchanged) {
    const auto safe = WebRoutePreservation::safePostAuthLocation("/waev;er       #f");
    ASSERT_TRUE(safe);
    EXPECT_EQ(*safe, "/waev;er%20%20%20%20%20%20%20");
    EXPECT_EQ(WebRoutePreservation::safePostAuthLocation(*safe), safe);
}

TEST(WebRoutePreservationTest, AuthRouteKeepingOpen) {
    EXPECT_EQ(WebRoutePreservation::authRouteKeepingOpen("/register", std::nullopt), "/register");
    EXPECT_EQ(WebRoutePreservation::authRouteKeepingOpen("/register", "/documents", {{"from", "login"}}),
              "/register?from=login&open=%2Fdocuments");
    EXPECT_EQ(WebRoutePreservation::authRouteKeepingOpen("/login", "https://evil", {{"from", "register"}}),
              "/login?from=register");
}

TEST(WebRoutePreservationTest, GuestEntries) {
    EXPECT_EQ(WebRoutePreservation::guestEntryLocation("/tools/pdf?guest=1&file=a", kBlocked), "/tools/pdf?file=a");
    EXPECT_EQ(WebRoutePreservation::guestEntryLocation("/tools/pdf?guest=1", kBlocked), "/tools/pdf");
    EXPECT_EQ(WebRoutePreservation::guestEntryLocation("/tools/vault?guest=1", kBlocked), std::nullopt);
    EXPECT_EQ(WebRoutePreservation::guestEntryLocation("/login", kBlocked), std::nullopt);

    EXPECT_EQ(WebRoutePreservation::autoGuestEntry("/tools/pdf?guest=1&x=2", kBlocked), "/tools/pdf?x=2");
    EXPECT_EQ(WebRoutePreservation::autoGuestEntry("/tools/pdf?guest=true", kBlocked), std::nullopt);
    EXPECT_EQ(WebRoutePreservation::autoGuestEntry("/documents?guest=1", kBlocked), std::nullopt);
    EXPECT_EQ(WebRoutePreservation::autoGuestEntry("/tools/vault?guest=1", kBlocked), std::nullopt);
    EXPECT_EQ(WebRoutePreservation::autoGuestEntry(std::nullopt, kBlocked), std::nullopt);

    EXPECT_TRUE(WebRoutePreservation::isToolDeepLink("/tools/x"));
    EXPECT_FALSE(WebRoutePreservation::isToolDeepLink("/tools"));
}

}  // namespace
}  // namespace quorvel::router
