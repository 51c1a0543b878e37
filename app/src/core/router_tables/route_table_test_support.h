#pragma once

// Shared by the route table tests: the expected rows of a table, and a fixture that opens
// locations through the real router over the whole table (without the global redirect, which is
// the router core's concern) and through a copy whose route redirects are removed, so that the
// screen of a route that redirects can be checked as well.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/router/app_router.h"
#include "core/router/route_types.h"
#include "core/router_tables/app_route_table.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router::testing {

using Parameters = std::vector<std::pair<std::string, std::string>>;
using Wrappers = std::vector<std::string>;

inline const std::string kNone(kNoValue);

// "deferred:<lib>" for each library, in order.
inline Wrappers lib(std::initializer_list<const char*> libraries) {
    Wrappers wrappers;
    for (const char* library : libraries) {
        wrappers.push_back(std::string("deferred:") + library);
    }
    return wrappers;
}
inline Wrappers lib(const char* library) { return lib({library}); }
// A deferred screen inside the restoring shell.
inline Wrappers libShell(const char* library) { return {std::string("deferred:") + library, "restoringShell"}; }
// A deferred screen whose gate also waits for the document fonts.
inline Wrappers libFonts(const char* library) { return {std::string("deferred:") + library, "documentFonts"}; }

// One row of a route table as the tables describe it.
struct RouteRow {
    std::string pattern;
    std::string name;
    std::string screen;  // empty: the route builds nothing
    Wrappers wrappers = {};
    Parameters parameters = {};
    std::string location = {};  // a location the route matches; empty: the pattern itself
    std::string redirect = {};  // where the route's own redirect leads from `location`; empty: nowhere

    std::string at() const { return location.empty() ? pattern : location; }
};

inline std::string chainText(const std::vector<std::string>& chain) {
    std::string text;
    for (const auto& location : chain) {
        text += (text.empty() ? "" : " -> ") + location;
    }
    return text;
}

class RouteTableFixture : public ::testing::Test {
protected:
    RouteTableFixture() : router_(settings(false), scheduler_), screensOnly_(settings(true), scheduler_) {}

    static RouterSettings settings(bool withoutRouteRedirects) {
        RouterSettings settings;
        settings.routes = appRouteTable();
        if (withoutRouteRedirects) {
            for (RouteDef& route : settings.routes) {
                route.redirect = nullptr;
            }
        }
        return settings;
    }

    NavigationResolution open(std::string_view location, const RouteExtra& extra = {}) const {
        return router_.resolve(location, extra);
    }
    // The screen the matched route builds, its own redirect left out.
    NavigationResolution build(std::string_view location, const RouteExtra& extra = {}) const {
        return screensOnly_.resolve(location, extra);
    }

    // The screen of a location that must not redirect.
    ScreenSpec screenAt(std::string_view location, const RouteExtra& extra = {}) const {
        const NavigationResolution resolution = open(location, extra);
        EXPECT_FALSE(resolution.isError()) << location << ": " << resolution.state.error;
        EXPECT_EQ(resolution.chain.size(), 1u) << chainText(resolution.chain);
        return resolution.screen;
    }

    // The routes of one table are exactly the rows, in order; every row matches its location,
    // redirects as the row says and builds the row's screen.
    void expectTable(const std::vector<RouteDef>& routes, const std::vector<RouteRow>& rows) const {
        ASSERT_EQ(routes.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RouteRow& row = rows[i];
            SCOPED_TRACE("row " + row.pattern + " (" + row.name + ") at " + row.at());
            EXPECT_EQ(routes[i].path, row.pattern);
            EXPECT_EQ(routes[i].name, row.name);
            EXPECT_EQ(static_cast<bool>(routes[i].builder), !row.screen.empty());
            EXPECT_EQ(static_cast<bool>(routes[i].redirect), !row.redirect.empty());

            const NavigationResolution opened = open(row.at());
            if (row.redirect.empty()) {
                EXPECT_EQ(opened.chain, std::vector<std::string>{row.at()}) << chainText(opened.chain);
            } else {
                ASSERT_GE(opened.chain.size(), 2u) << chainText(opened.chain);
                EXPECT_EQ(opened.chain[1], row.redirect);
            }

            const NavigationResolution built = build(row.at());
            if (row.screen.empty()) {
                EXPECT_TRUE(built.isError());
                continue;
            }
            EXPECT_FALSE(built.isError()) << built.state.error;
            EXPECT_EQ(built.state.name, row.name);
            EXPECT_EQ(built.screen.screen, row.screen);
            EXPECT_EQ(built.screen.parameters, row.parameters);
            EXPECT_EQ(built.screen.wrappers, row.wrappers);
        }
    }

    ManualScheduler scheduler_;
    AppRouter router_;
    AppRouter screensOnly_;
};

// A plain extra map.
inline RouteExtra plainExtra(nlohmann::json value) { return RouteExtra::plain(std::move(value)); }

// The value of one parameter of a ScreenSpec; fails the test when it has none of that name.
inline std::string parameterOf(const ScreenSpec& spec, const std::string& name) {
    for (const auto& [key, value] : spec.parameters) {
        if (key == name) {
            return value;
        }
    }
    ADD_FAILURE() << spec.screen << " has no parameter " << name;
    return {};
}

}  // namespace quorvel::router::testing
