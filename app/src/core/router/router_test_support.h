#pragma once

// Helpers shared by the router's tests.

#include <string>
#include <string_view>
#include <vector>

#include "core/logging/app_log_buffer.h"
#include "core/router/route_types.h"

namespace quorvel::router::testing {

// A route whose screen is named after the route and carries its path parameters.
inline RouteDef simpleRoute(std::string path, std::string name, RouteRedirect redirect = {}) {
    RouteDef route;
    route.path = std::move(path);
    route.name = name;
    route.builder = [name](const RouteState& state) {
        ScreenSpec screen;
        screen.screen = name + "Screen";
        for (const auto& [key, value] : state.pathParameters) {
            screen.parameters.emplace_back(key, value);
        }
        return screen;
    };
    route.redirect = std::move(redirect);
    return route;
}

// How many lines of the process log ring contain the text.
inline std::size_t logLinesContaining(std::string_view text) {
    std::size_t count = 0;
    for (const auto& line : AppLogBuffer::instance().recent(AppLogBuffer::kMaxLines)) {
        if (line.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace quorvel::router::testing
