#pragma once

// Puts the application's router together: the real route table, the global redirect with the
// rules of the destinations, deep links, guest policy and legacy aliases, the catalog texts, the
// refresh wiring and the background preload of the screen libraries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/failure.h"
#include "core/async/result.h"
#include "core/async/scheduler.h"
#include "core/async/subscription.h"
#include "core/router/app_router.h"
#include "core/router/deferred_route_library.h"
#include "core/router/global_redirect.h"
#include "core/router/router_refresh_notifier.h"
#include "core/router/router_screen_controllers.h"
#include "core/router/router_screens.h"

namespace quorvel::router {

// The rules of other areas that the global redirect calls, for the desktop platform.
RouterDependencies appRouterDependencies();

// Catalog texts in the current app language.
RouterTexts catalogRouterTexts();

// The unavailable page's view of a destination by id: its title in the current app language, its
// icon ("material:<hex code point>"), whether it is navigable and its block on the desktop.
std::optional<UnavailableDestination> unavailableDestination(std::string_view id);

struct AppRouterEnvironment {
    // The sign-in state, read at every redirect; empty means still loading.
    GlobalRedirect::AuthStateReader authState;
    CloudAuthProbe probe = CloudAuthProbe::none();
    // The initial route the platform reports ("/" on the desktop).
    std::string platformInitialRoute = "/";
    // Empty: the catalog texts of the current app language.
    std::optional<RouterTexts> texts;
};

// The router's settings: start location, redirect limit, navigator key, the route table (legacy
// aliases first), the global redirect and the error screen.
RouterSettings appRouterSettings(const AppRouterEnvironment& environment);

// The router together with what keeps it current: a refresh notifier that runs the redirect
// again (coalesced) after sign-in, onboarding or splash changes, and the preload of every screen
// library queued right after construction.
class AppRouterHost {
public:
    // The flag and the registry are borrowed and must outlive the host.
    AppRouterHost(AppRouterEnvironment environment, Scheduler& scheduler,
                  SplashAnimationFlag& splash = SplashAnimationFlag::shared(),
                  DeferredRouteRegistry& libraries = DeferredRouteRegistry::shared());
    AppRouterHost(const AppRouterHost&) = delete;
    AppRouterHost& operator=(const AppRouterHost&) = delete;
    ~AppRouterHost();

    AppRouter& router() { return router_; }
    const AppRouter& router() const { return router_; }
    RouterRefreshNotifier& refreshNotifier() { return notifier_; }

    // The sign-in state or the onboarding slides changed: run the redirect again.
    void notifyRefresh() { notifier_.notify(); }

    // Disposes the notifier and stops listening to the splash flag; the router stays usable.
    void dispose();

private:
    Scheduler& scheduler_;
    RouterRefreshNotifier notifier_;
    Subscription splashListener_;
    AppRouter router_;
    Subscription refreshListener_;
};

// What `qv route` asks about: a sign-in state, whether the cloud backend is up and an extra.
struct NavigationProbe {
    RouterAuthState auth = RouterAuthState::signedOut();
    bool backendUp = false;
    std::optional<std::string> extraJson;  // the extra's stored form as JSON text
};

// The navigation to `location` through the real router, as describeNavigation lines. Fails with
// "route_extra_invalid" for an extra that does not decode.
Result<std::vector<std::string>> describeAppNavigation(const NavigationProbe& probe, std::string_view location);

}  // namespace quorvel::router
