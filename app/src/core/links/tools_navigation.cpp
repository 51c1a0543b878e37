#include "core/links/tools_navigation.h"

#include <optional>
#include <utility>

#include "core/links/guest_route_policy.h"
#include "core/links/tool_routes.h"
#include "core/policy/managed_feature.h"

namespace quorvel::links {
namespace {

using policy::ManagedFeature;
using policy::managedFeatureForRoute;

bool holds(const std::function<bool()>& predicate) { return predicate && predicate(); }

void run(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

}  // namespace

ToolsNavigation::ToolsNavigation(ToolsNavigationDependencies dependencies) : dependencies_(std::move(dependencies)) {}

void ToolsNavigation::openTool(std::string_view route, const router::RouteExtra& extra) {
    const std::string tool = normalizeToolRoute(route);
    if (showIfManagedByOrganization(tool)) {
        return;
    }
    if (isGuestBlockedLocation(tool) && holds(dependencies_.isGuestSession)) {
        if (dependencies_.promptGuestUpgrade) {
            dependencies_.promptGuestUpgrade(guestCapabilityFor(tool).value_or(GuestCapability::cloudStorage));
        }
        return;
    }
    if (dependencies_.router.push) {
        dependencies_.router.push(tool, extra);
    }
}

void ToolsNavigation::returnToTools() {
    const LinkRouter& router = dependencies_.router;
    if (holds(router.canPop)) {
        run(router.pop);
        return;
    }
    if (router.go) {
        router.go(std::string(kToolsHomeLocation), router::RouteExtra{});
    }
}

std::function<void()> ToolsNavigation::returnToToolsCallback() {
    return [this] { returnToTools(); };
}

bool ToolsNavigation::showIfManagedByOrganization(std::string_view route) {
    const std::optional<ManagedFeature> feature = managedFeatureForRoute(route);
    if (!feature) {
        return false;
    }
    if (*feature == ManagedFeature::ai) {
        if (!holds(dependencies_.aiManagedByOrganization)) {
            return false;
        }
        run(dependencies_.showAiManagedByOrganization);
        return true;
    }
    if (!holds(dependencies_.cloudFeaturesBlocked)) {
        return false;
    }
    run(dependencies_.showCloudManagedByOrganization);
    return true;
}

}  // namespace quorvel::links
