#include "core/router_assembly/app_router_assembly.h"

#include <cstdio>
#include <utility>

#include "core/async/manual_scheduler.h"
#include "core/links/deep_link_service.h"
#include "core/links/guest_route_policy.h"
#include "core/navigation/destination_availability.h"
#include "core/navigation/destination_table.h"
#include "core/navigation/destination_title.h"
#include "core/router/describe_navigation.h"
#include "core/router/route_extra_codec.h"
#include "core/router_tables/app_route_table.h"
#include "core/router_tables/legacy_tool_redirects.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"

namespace quorvel::router {
namespace {

PlatformBlock platformBlockOf(const std::optional<navigation::DestinationBlock>& block) {
    if (!block) {
        return PlatformBlock::none;
    }
    switch (*block) {
        case navigation::DestinationBlock::desktopOnly: return PlatformBlock::desktopOnly;
        case navigation::DestinationBlock::mobileOnly: return PlatformBlock::mobileOnly;
        case navigation::DestinationBlock::webOnly: return PlatformBlock::webOnly;
        case navigation::DestinationBlock::computerOnly: return PlatformBlock::computerOnly;
        case navigation::DestinationBlock::largeScreenOnly: return PlatformBlock::largeScreenOnly;
        default: return PlatformBlock::notOnPlatform;
    }
}

std::string iconName(const navigation::IconGlyph& icon) {
    char text[24];
    std::snprintf(text, sizeof(text), "material:%x", static_cast<unsigned>(icon.codePoint));
    return text;
}

}  // namespace

RouterDependencies appRouterDependencies() {
    RouterDependencies dependencies;
    dependencies.destinationPlatformRedirect = [](std::string_view location) {
        return navigation::destinationPlatformRedirect(location, navigation::DestinationPlatform::desktop);
    };
    dependencies.transferImportRoute = [](std::string_view location) -> std::optional<std::string> {
        const auto target = links::DeepLinkService::parse(location);
        if (!target || target->type != links::DeepLinkType::transferImport) {
            return std::nullopt;
        }
        return links::DeepLinkService::routeFor(*target);
    };
    dependencies.isTransferImportPath = [](std::string_view path) { return links::isTransferImportPath(path); };
    dependencies.isGuestBlockedLocation = [](std::string_view location) { return links::isGuestBlockedLocation(location); };
    dependencies.legacyToolAliasPatterns = legacyToolAliasPatterns();
    return dependencies;
}

RouterTexts catalogRouterTexts() {
    RouterTexts texts;
    texts.text = [](std::string_view key) { return currentAppLocalizations().text(key); };
    texts.format = [](std::string_view key, const std::map<std::string, std::string>& args) {
        MessageArgs messageArgs;
        for (const auto& [name, value] : args) {
            messageArgs.emplace(name, value);
        }
        return currentAppLocalizations().format(key, messageArgs);
    };
    return texts;
}

std::optional<UnavailableDestination> unavailableDestination(std::string_view id) {
    const navigation::AppDestination* destination = navigation::destinationById(id);
    if (destination == nullptr) {
        return std::nullopt;
    }
    UnavailableDestination view;
    view.title = navigation::destinationTitle(*destination, currentLanguageCode());
    view.icon = iconName(destination->icon);
    view.hasNonNavigableReason = !destination->navigable();
    view.block = platformBlockOf(
        navigation::destinationPlatformBlock(*destination, navigation::DestinationPlatform::desktop));
    return view;
}

RouterSettings appRouterSettings(const AppRouterEnvironment& environment) {
    RouteTableDependencies tableDependencies;
    tableDependencies.destinationLookup = unavailableDestination;
    tableDependencies.texts = environment.texts ? *environment.texts : catalogRouterTexts();

    RouterSettings settings;
    settings.initialLocation = initialLocationFor(environment.platformInitialRoute);
    settings.redirectLimit = kRedirectLimit;
    settings.navigatorKey = quorvelRootNavigatorKey();
    settings.routes = appRouteTable(tableDependencies);
    settings.redirect = GlobalRedirect::asRouteRedirect(
        std::make_shared<const GlobalRedirect>(appRouterDependencies(), environment.authState, environment.probe));
    settings.errorBuilder = [](const RouteState& state) { return errorRedirectScreen(state.location); };
    return settings;
}

AppRouterHost::AppRouterHost(AppRouterEnvironment environment, Scheduler& scheduler, SplashAnimationFlag& splash,
                             DeferredRouteRegistry& libraries)
    : scheduler_(scheduler),
      notifier_(scheduler),
      splashListener_(splash.addListener([this] { notifier_.notify(); })),
      router_(appRouterSettings(environment), scheduler) {
    // Queued first thing, it runs once the route table has declared every library.
    scheduler_.post([&libraries, &scheduler] { libraries.preloadAll(scheduler); });
    refreshListener_ = notifier_.addListener([this] { router_.refresh(); });
}

AppRouterHost::~AppRouterHost() {
    dispose();
}

void AppRouterHost::dispose() {
    notifier_.dispose();
    splashListener_.cancel();
}

Result<std::vector<std::string>> describeAppNavigation(const NavigationProbe& probe, std::string_view location) {
    RouteExtra extra;
    if (probe.extraJson) {
        Result<RouteExtra> decoded = decodeRouteExtraText(*probe.extraJson);
        if (!decoded.ok()) {
            return Err(decoded.failure());
        }
        extra = decoded.value();
    }
    AppRouterEnvironment environment;
    environment.authState = [auth = probe.auth] { return auth; };
    const bool backendUp = probe.backendUp;
    const bool backendUser = backendUp && probe.auth.hasUser();
    const bool anonymous = backendUser && probe.auth.userIsGuest;
    environment.probe.hasInitialisedApp = [backendUp] { return backendUp; };
    environment.probe.hasCurrentUser = [backendUser] { return backendUser; };
    environment.probe.currentUserAnonymous = [anonymous] { return std::optional<bool>(anonymous); };
    environment.texts = RouterTexts::english();

    ManualScheduler scheduler;
    const AppRouter router(appRouterSettings(environment), scheduler);
    return Ok(describeNavigation(router, location, extra));
}

}  // namespace quorvel::router
