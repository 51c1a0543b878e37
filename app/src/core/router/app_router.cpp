#include "core/router/app_router.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "core/router/route_location.h"
#include "core/router/route_matcher.h"
#include "core/router/router_screens.h"

namespace quorvel::router {
namespace {

std::string describeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string joinChain(const std::vector<std::string>& chain) {
    std::string text;
    for (const auto& location : chain) {
        if (!text.empty()) {
            text += " -> ";
        }
        text += location;
    }
    return text;
}

// The state of a location before matching: its parts and query, or none when unparsable.
std::optional<RouteState> stateOf(const std::string& location, const RouteExtra& extra) {
    const auto parsed = parseLocation(location);
    if (!parsed || parsed->scheme || parsed->authority) {
        return std::nullopt;
    }
    RouteState state;
    state.location = location;
    state.path = parsed->path.empty() ? "/" : parsed->path;
    if (!state.path.starts_with('/')) {
        return std::nullopt;
    }
    state.query = parsed->query.value_or("");
    state.fragment = parsed->fragment.value_or("");
    const auto query = parseQuery(state.query);
    if (!query) {
        return std::nullopt;
    }
    state.queryParameters = query->last;
    state.queryParametersAll = query->all;
    state.extra = extra;
    return state;
}

}  // namespace

std::string initialLocationFor(std::string_view platformInitialRoute) {
    if (platformInitialRoute.empty() || platformInitialRoute == "/") {
        return std::string(kInitialLocation);
    }
    return std::string(platformInitialRoute);
}

AppRouter::AppRouter(RouterSettings settings, Scheduler& scheduler)
    : settings_(std::move(settings)), changes_(scheduler) {
    NavigationResolution initial = resolve(settings_.initialLocation);
    lastChain_ = initial.chain;
    pages_.push_back(pageFor(std::move(initial), nextPageKey_++));
}

AppRouter::~AppRouter() = default;

NavigationResolution AppRouter::resolve(std::string_view location, const RouteExtra& extra) const {
    NavigationResolution resolution;
    std::string current(location);
    resolution.chain.push_back(current);
    std::set<std::string> seen{current};
    std::size_t redirects = 0;

    const auto fail = [&](RouteState state, std::string error) {
        state.error = std::move(error);
        state.name.clear();
        state.pattern.clear();
        resolution.state = std::move(state);
        try {
            resolution.screen = settings_.errorBuilder ? settings_.errorBuilder(resolution.state)
                                                       : errorRedirectScreen(resolution.state.location);
        } catch (...) {
            resolution.screen = errorRedirectScreen(resolution.state.location);
        }
        return resolution;
    };

    while (true) {
        std::optional<RouteState> parsed = stateOf(current, extra);
        if (!parsed) {
            RouteState state;
            state.location = current;
            state.extra = extra;
            return fail(std::move(state), "The location \"" + current + "\" cannot be parsed as an app location");
        }
        RouteState state = std::move(*parsed);
        const auto match = matchRoutes(settings_.routes, state.path);
        const RouteDef* route = nullptr;
        if (match) {
            route = &settings_.routes[match->routeIndex];
            state.matchedLocation = match->matchedLocation;
            state.pathParameters = match->pathParameters;
            state.pattern = route->path;
            state.name = route->name;
        } else {
            state.matchedLocation = canonicalPath(state.path);
        }

        std::optional<std::string> target;
        try {
            if (settings_.redirect) {
                target = settings_.redirect(state);
            }
            if ((!target || *target == current) && route != nullptr && route->redirect) {
                target = route->redirect(state);
            }
        } catch (...) {
            return fail(std::move(state), "The redirect for \"" + current + "\" failed: " +
                                              describeException(std::current_exception()));
        }

        if (!target || *target == current) {
            if (route == nullptr) {
                return fail(std::move(state), "No route matches \"" + current + "\"");
            }
            if (!route->builder) {
                return fail(std::move(state), "The route \"" + route->name + "\" has no screen");
            }
            try {
                resolution.screen = route->builder(state);
            } catch (...) {
                return fail(std::move(state), "The screen of route \"" + route->name +
                                                  "\" failed to build: " + describeException(std::current_exception()));
            }
            resolution.state = std::move(state);
            return resolution;
        }

        ++redirects;
        resolution.chain.push_back(*target);
        if (seen.contains(*target)) {
            state.location = *target;
            return fail(std::move(state), "Redirect loop: " + joinChain(resolution.chain));
        }
        if (redirects > settings_.redirectLimit) {
            state.location = *target;
            return fail(std::move(state), "Too many redirects (the limit is " + std::to_string(settings_.redirectLimit) +
                                              "): " + joinChain(resolution.chain));
        }
        seen.insert(*target);
        current = *target;
    }
}

RouterPage AppRouter::pageFor(NavigationResolution resolution, std::uint64_t pageKey) const {
    RouterPage page;
    page.state = std::move(resolution.state);
    page.state.pageKey = pageKey;
    page.screen = std::move(resolution.screen);
    return page;
}

void AppRouter::go(std::string_view location, RouteExtra extra) {
    NavigationResolution resolution = resolve(location, extra);
    lastChain_ = resolution.chain;
    pages_.clear();
    pages_.push_back(pageFor(std::move(resolution), nextPageKey_++));
    changed();
}

void AppRouter::push(std::string_view location, RouteExtra extra) {
    NavigationResolution resolution = resolve(location, extra);
    lastChain_ = resolution.chain;
    pages_.push_back(pageFor(std::move(resolution), nextPageKey_++));
    changed();
}

void AppRouter::replace(std::string_view location, RouteExtra extra) {
    NavigationResolution resolution = resolve(location, extra);
    lastChain_ = resolution.chain;
    const std::uint64_t key = pages_.back().state.pageKey;
    pages_.back() = pageFor(std::move(resolution), key);
    changed();
}

bool AppRouter::pop() {
    if (pages_.size() <= 1) {
        return false;
    }
    pages_.pop_back();
    lastChain_ = {pages_.back().state.location};
    changed();
    return true;
}

void AppRouter::refresh() {
    const RouteState top = pages_.back().state;
    NavigationResolution resolution = resolve(top.location, top.extra);
    lastChain_ = resolution.chain;
    if (resolution.chain.size() > 1) {
        pages_.clear();
        pages_.push_back(pageFor(std::move(resolution), nextPageKey_++));
    } else {
        pages_.back() = pageFor(std::move(resolution), top.pageKey);
    }
    changed();
}

Result<std::string> AppRouter::namedLocation(std::string_view name, const std::map<std::string, std::string>& pathParameters,
                                             const std::vector<std::pair<std::string, std::string>>& queryParameters) const {
    const auto route = std::find_if(settings_.routes.begin(), settings_.routes.end(),
                                    [name](const RouteDef& candidate) { return candidate.name == name; });
    if (route == settings_.routes.end()) {
        return Err(Failure{"unknown_route", "No route is named \"" + std::string(name) + "\""});
    }
    Result<std::string> path = fillPattern(route->path, pathParameters);
    if (!path.ok()) {
        return path;
    }
    const std::string query = encodeQuery(queryParameters);
    return Ok(query.empty() ? path.value() : path.value() + "?" + query);
}

Result<void> AppRouter::goNamed(std::string_view name, const std::map<std::string, std::string>& pathParameters,
                                const std::vector<std::pair<std::string, std::string>>& queryParameters, RouteExtra extra) {
    Result<std::string> location = namedLocation(name, pathParameters, queryParameters);
    if (!location.ok()) {
        return Err(location.failure());
    }
    go(location.value(), std::move(extra));
    return Ok();
}

Result<void> AppRouter::pushNamed(std::string_view name, const std::map<std::string, std::string>& pathParameters,
                                  const std::vector<std::pair<std::string, std::string>>& queryParameters, RouteExtra extra) {
    Result<std::string> location = namedLocation(name, pathParameters, queryParameters);
    if (!location.ok()) {
        return Err(location.failure());
    }
    push(location.value(), std::move(extra));
    return Ok();
}

Subscription AppRouter::addListener(std::function<void()> listener) {
    const std::uint64_t id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return Subscription([this, id] {
        std::erase_if(listeners_, [id](const Listener& entry) { return entry.id == id; });
    });
}

void AppRouter::changed() {
    changes_.add(currentState());
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener.callback();
    }
}

}  // namespace quorvel::router
