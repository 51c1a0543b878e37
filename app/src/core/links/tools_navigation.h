#pragma once

// How tool launchers open a tool screen and how a tool screen is left again. Opening a tool
// turns a former short path into its "/tools/" path, stops at tools the organisation switched
// off, offers a guest the account upgrade instead of a tool guests may not use, and only then
// puts the tool's page on the stack.
//
// One instance stands for one place of the view tree: its dependencies are bound to that
// place's router, snack bar host and dialogs. An empty predicate counts as false, an empty
// action does nothing.

#include <functional>
#include <string>
#include <string_view>

#include "core/links/guest_capability.h"
#include "core/links/link_router.h"
#include "core/router/route_types.h"

namespace quorvel::links {

inline constexpr std::string_view kToolsHomeLocation = "/viewer";

struct ToolsNavigationDependencies {
    LinkRouter router;
    // Whether the organisation policy has taken over the AI mode.
    std::function<bool()> aiManagedByOrganization;
    // Whether the organisation policy blocks cloud features (also while no policy was read).
    std::function<bool()> cloudFeaturesBlocked;
    // The snack bars that tell why a tool does not open.
    std::function<void()> showAiManagedByOrganization;
    std::function<void()> showCloudManagedByOrganization;
    // Whether the session is a guest session.
    std::function<bool()> isGuestSession;
    // The account upgrade prompt for what the guest lacks.
    std::function<void(GuestCapability)> promptGuestUpgrade;
};

class ToolsNavigation {
public:
    explicit ToolsNavigation(ToolsNavigationDependencies dependencies);

    void openTool(std::string_view route, const router::RouteExtra& extra = {});

    // Pops the tool's page when there is one below it; otherwise goes to kToolsHomeLocation.
    void returnToTools();
    // returnToTools as a ready-made back or close action. The callback refers to this object,
    // which must outlive it.
    std::function<void()> returnToToolsCallback();

    // True (after showing that area's notice) when the route's feature area is switched off by
    // the organisation.
    bool showIfManagedByOrganization(std::string_view route);

private:
    ToolsNavigationDependencies dependencies_;
};

}  // namespace quorvel::links
