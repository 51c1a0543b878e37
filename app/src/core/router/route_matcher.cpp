#include "core/router/route_matcher.h"

#include "core/router/route_location.h"

namespace quorvel::router {
namespace {

// The segments after the leading "/"; "/" alone has none.
std::vector<std::string_view> segmentsOf(std::string_view path) {
    std::vector<std::string_view> segments;
    if (path == "/") {
        return segments;
    }
    path.remove_prefix(1);
    while (true) {
        const auto slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return segments;
}

}  // namespace

std::string canonicalPath(std::string_view path) {
    if (path.empty()) {
        return "/";
    }
    if (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::optional<RouteMatch> matchPattern(std::string_view pattern, std::string_view path) {
    const std::string canonical = canonicalPath(path);
    if (canonical.front() != '/' || pattern.empty() || pattern.front() != '/') {
        return std::nullopt;
    }
    const auto patternSegments = segmentsOf(pattern);
    const auto pathSegments = segmentsOf(canonical);
    if (patternSegments.size() != pathSegments.size()) {
        return std::nullopt;
    }
    RouteMatch match;
    for (std::size_t i = 0; i < patternSegments.size(); ++i) {
        const std::string_view want = patternSegments[i];
        const std::string_view have = pathSegments[i];
        if (have.empty()) {
            return std::nullopt;
        }
        if (want.starts_with(':')) {
            auto decoded = percentDecode(have);
            if (!decoded) {
                return std::nullopt;
            }
            match.pathParameters[std::string(want.substr(1))] = std::move(*decoded);
        } else if (want != have) {
            return std::nullopt;
        }
    }
    match.matchedLocation = canonical;
    return match;
}

std::optional<RouteMatch> matchRoutes(const std::vector<RouteDef>& routes, std::string_view path) {
    for (std::size_t i = 0; i < routes.size(); ++i) {
        if (auto match = matchPattern(routes[i].path, path)) {
            match->routeIndex = i;
            return match;
        }
    }
    return std::nullopt;
}

std::vector<std::string> patternParameterNames(std::string_view pattern) {
    std::vector<std::string> names;
    if (pattern.empty() || pattern.front() != '/') {
        return names;
    }
    for (std::string_view segment : segmentsOf(pattern)) {
        if (segment.starts_with(':')) {
            names.emplace_back(segment.substr(1));
        }
    }
    return names;
}

Result<std::string> fillPattern(std::string_view pattern, const std::map<std::string, std::string>& parameters) {
    if (pattern.empty() || pattern.front() != '/') {
        return Err(Failure{"invalid_pattern", "route pattern \"" + std::string(pattern) + "\" does not begin with /"});
    }
    if (pattern == "/") {
        return Ok(std::string("/"));
    }
    std::string location;
    for (std::string_view segment : segmentsOf(pattern)) {
        location += '/';
        if (segment.starts_with(':')) {
            const std::string name(segment.substr(1));
            const auto found = parameters.find(name);
            if (found == parameters.end() || found->second.empty()) {
                return Err(Failure{"missing_parameter", "route pattern \"" + std::string(pattern) +
                                                            "\" needs the parameter \"" + name + "\""});
            }
            location += encodeUriComponent(found->second);
        } else {
            location += segment;
        }
    }
    return Ok(std::move(location));
}

}  // namespace quorvel::router
