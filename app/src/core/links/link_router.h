#pragma once

// The router as links and tool launchers drive it. The assembly binds these to the app's router;
// tests bind them to recorders. Keeping this a set of functions spares links a build dependency
// on the router engine.

#include <functional>
#include <string>

#include "core/router/route_types.h"

namespace quorvel::links {

struct LinkRouter {
    // Replaces the page stack with the location (which then passes the global redirect).
    std::function<void(const std::string& location, const router::RouteExtra& extra)> go;
    // Puts the location's page on top of the page stack.
    std::function<void(const std::string& location, const router::RouteExtra& extra)> push;
    // Whether the current page has one below it to return to.
    std::function<bool()> canPop;
    std::function<void()> pop;
};

}  // namespace quorvel::links
