#pragma once

// The legacy top-level tool paths ("/scan", "/cv/:id", "/vault", …) kept reachable for stored
// bookmarks, shared links and deep links. Each alias route builds nothing: it only redirects to the
// tool's current path under "/tools/", carrying the old location's query along unchanged.

#include <set>
#include <string>
#include <vector>

#include "core/router/route_types.h"

namespace quorvel::router {

// Number of alias routes at the head of the route table.
inline constexpr std::size_t kLegacyToolAliasCount = 90;

// A new list of the alias routes in table order: no name, no builder, only a route redirect.
std::vector<RouteDef> legacyToolRedirectRoutes();

// The path pattern of every alias route; one process-wide set, built on first use. The global
// redirect compares the matched route's full pattern against it to leave alias locations alone.
const std::set<std::string>& legacyToolAliasPatterns();

}  // namespace quorvel::router
