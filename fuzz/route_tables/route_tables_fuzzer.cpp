// Route table builders and route redirects over arbitrary input: the first line is a location
// (its query and path segments reach every builder), the rest a stored extra as the router
// restores it. No builder or redirect may throw or crash on any of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/router/app_router.h"
#include "core/router/route_extra_codec.h"
#include "core/router/route_location.h"
#include "core/router/route_matcher.h"
#include "core/router_tables/app_route_table.h"

namespace {

using namespace quorvel;
using namespace quorvel::router;

const std::vector<RouteDef>& table() {
    static const std::vector<RouteDef> routes = appRouteTable();
    return routes;
}

const AppRouter& tableRouter() {
    static ManualScheduler scheduler;
    static const AppRouter instance(
        [] {
            RouterSettings settings;
            settings.routes = table();
            return settings;
        }(),
        scheduler);
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string location(input.substr(0, newline));
    const std::string_view stored = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    RouteExtra extra;
    if (!stored.empty()) {
        Result<RouteExtra> decoded = decodeRouteExtraText(stored);
        extra = decoded.ok() ? decoded.value() : RouteExtra::plain(std::string(stored));
    }

    // As the router would: match, run the route's redirect, build its screen.
    tableRouter().resolve(location, extra);

    // Every builder and redirect with this query, extra and a parameter value taken from the input.
    const auto parsed = parseLocation(location);
    RouteState state;
    state.location = location;
    state.extra = extra;
    std::string parameter = location;
    if (parsed) {
        state.path = parsed->path;
        state.query = parsed->query.value_or("");
        if (const auto query = parseQuery(state.query)) {
            state.queryParameters = query->last;
            state.queryParametersAll = query->all;
        }
        if (const auto decoded = percentDecode(parsed->path)) {
            parameter = *decoded;
        }
    }
    for (const RouteDef& route : table()) {
        state.pattern = route.path;
        state.name = route.name;
        state.pathParameters.clear();
        for (const std::string& name : patternParameterNames(route.path)) {
            state.pathParameters[name] = parameter;
        }
        if (route.redirect) {
            route.redirect(state);
        }
        if (route.builder) {
            route.builder(state);
        }
    }
    return 0;
}
