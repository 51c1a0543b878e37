#pragma once

// The application's one path-based router, headless: a stack of pages, each a matched route
// state and the screen description its route built. Every navigation passes the global redirect, then
// the matched route's own redirect, again and again on the new location until neither
// redirects; a chain longer than the redirect limit, a loop, an unparsable location or a route
// redirect that throws ends at the error screen with RouteState::error saying why.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/failure.h"
#include "core/async/result.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/async/subscription.h"
#include "core/router/app_routes.h"
#include "core/router/route_types.h"

namespace quorvel::router {

inline constexpr std::string_view kInitialLocation = "/splash";
// Redirects in a row allowed for one navigation.
inline constexpr std::size_t kRedirectLimit = 5;

// The location the router starts at for the platform's initial route: "/splash" when that is
// "/" or empty (the desktop default), else the platform's route.
std::string initialLocationFor(std::string_view platformInitialRoute);

struct RouterSettings {
    std::string initialLocation = std::string(kInitialLocation);
    std::size_t redirectLimit = kRedirectLimit;
    NavigatorKey navigatorKey = quorvelRootNavigatorKey();
    std::vector<RouteDef> routes;
    // Runs first for every navigation; may be empty.
    RouteRedirect redirect;
    // Builds the screen for an error state; empty means errorRedirectScreen(state.location).
    RouteBuilder errorBuilder;
};

struct RouterPage {
    RouteState state;
    ScreenSpec screen;
};

// One resolved navigation: the locations visited (the requested one first, the final one last),
// the final state and its screen.
struct NavigationResolution {
    std::vector<std::string> chain;
    RouteState state;
    ScreenSpec screen;
    bool isError() const { return !state.error.empty(); }
};

class AppRouter {
public:
    // Resolves the initial location at once.
    AppRouter(RouterSettings settings, Scheduler& scheduler);
    AppRouter(const AppRouter&) = delete;
    AppRouter& operator=(const AppRouter&) = delete;
    ~AppRouter();

    // Replaces the whole stack with the page of the location.
    void go(std::string_view location, RouteExtra extra = {});
    // Puts the location's page on top of the stack.
    void push(std::string_view location, RouteExtra extra = {});
    // Replaces the top page, keeping its page key (the same page shows the new location).
    void replace(std::string_view location, RouteExtra extra = {});
    // Removes the top page; false (and nothing changes) when only one page is left.
    bool pop();
    bool canPop() const { return pages_.size() > 1; }

    // go() to the named route's location; fails (and nothing changes) for an unknown name or a
    // missing parameter.
    Result<void> goNamed(std::string_view name, const std::map<std::string, std::string>& pathParameters = {},
                         const std::vector<std::pair<std::string, std::string>>& queryParameters = {},
                         RouteExtra extra = {});
    Result<void> pushNamed(std::string_view name, const std::map<std::string, std::string>& pathParameters = {},
                           const std::vector<std::pair<std::string, std::string>>& queryParameters = {},
                           RouteExtra extra = {});
    // The location of a named route: its pattern with the parameters (each encoded as one URI
    // component) and the query parameters in form encoding.
    Result<std::string> namedLocation(std::string_view name, const std::map<std::string, std::string>& pathParameters = {},
                                      const std::vector<std::pair<std::string, std::string>>& queryParameters = {}) const;

    // Runs the redirect again for the top page's location: when it leads elsewhere, go()es
    // there; otherwise the top page is built again in place.
    void refresh();

    const RouteState& currentState() const { return pages_.back().state; }
    const ScreenSpec& currentScreen() const { return pages_.back().screen; }
    const std::vector<RouterPage>& pages() const { return pages_; }
    // The locations the last navigation passed through (requested first, final last).
    const std::vector<std::string>& lastRedirectChain() const { return lastChain_; }
    const RouterSettings& settings() const { return settings_; }

    // Resolves a location as a navigation would, without changing the stack.
    NavigationResolution resolve(std::string_view location, const RouteExtra& extra = {}) const;

    // Called synchronously after every change of the stack.
    Subscription addListener(std::function<void()> listener);
    // The top page's state after every change, delivered through the scheduler.
    Stream<RouteState> changes() const { return changes_.stream(); }

private:
    struct Listener {
        std::uint64_t id;
        std::function<void()> callback;
    };

    RouterPage pageFor(NavigationResolution resolution, std::uint64_t pageKey) const;
    void changed();

    RouterSettings settings_;
    std::vector<RouterPage> pages_;
    std::vector<std::string> lastChain_;
    std::uint64_t nextPageKey_ = 1;
    std::uint64_t nextListenerId_ = 1;
    std::vector<Listener> listeners_;
    StreamController<RouteState> changes_;
};

}  // namespace quorvel::router
