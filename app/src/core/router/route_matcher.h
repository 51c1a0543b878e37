#pragma once

// Matching a location's path against the route table.
//
// Rules:
// - A pattern is "/" or "/" followed by segments joined by "/"; a segment ":name" matches exactly
//   one non-empty path segment, any other segment matches itself, byte for byte (case-sensitive,
//   percent-encoding as written).
// - One trailing "/" of the location's path is ignored ("/tools/" matches "/tools" and its matched
//   location is "/tools"); the root "/" stays "/". Empty segments ("/a//b") match nothing.
// - The first route of the table whose pattern matches wins.
// - Parameter values are percent-decoded ("+" stays "+"); a value that does not decode makes
//   the route not match.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/failure.h"
#include "core/async/result.h"
#include "core/router/route_types.h"

namespace quorvel::router {

struct RouteMatch {
    std::size_t routeIndex = 0;
    std::string matchedLocation;  // the path as matched, without the trailing "/"
    std::map<std::string, std::string> pathParameters;
};

// The path with one trailing "/" removed (except for "/"), and "/" for the empty path.
std::string canonicalPath(std::string_view path);

// Whether one pattern matches; the parameters when it does.
std::optional<RouteMatch> matchPattern(std::string_view pattern, std::string_view path);

// The first route matching the path.
std::optional<RouteMatch> matchRoutes(const std::vector<RouteDef>& routes, std::string_view path);

// The pattern with each ":name" replaced by its parameter, encoded as one URI component. Fails
// with code "missing_parameter" when a parameter is absent or empty.
Result<std::string> fillPattern(std::string_view pattern, const std::map<std::string, std::string>& parameters);

// The names of the pattern's parameters, in order.
std::vector<std::string> patternParameterNames(std::string_view pattern);

}  // namespace quorvel::router
