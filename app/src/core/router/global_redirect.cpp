#include "core/router/global_redirect.h"

#include <array>
#include <utility>

#include "core/logging/app_logger.h"
#include "core/router/route_extra_readers.h"
#include "core/router/route_guards.h"
#include "core/router/route_location.h"
#include "core/router/web_route_preservation.h"

namespace quorvel::router {
namespace {

constexpr std::array<std::string_view, 9> kPublicPages = {
    "/about", "/contact", "/careers", "/privacy", "/terms", "/help", "/cookies", "/settings/privacy", "/not-on-this-device",
};
// Public when something follows the prefix.
constexpr std::array<std::string_view, 9> kPublicPrefixes = {
    "/share/", "/cv-public/", "/c/", "/p/", "/d/", "/v/", "/sign/", "/verify-signature/", "/invite/",
};
constexpr std::array<std::string_view, 4> kOpenWithoutAccount = {
    "/tools/document-preview", "/viewer", "/explorer", "/explorer/access",
};
constexpr std::array<std::string_view, 4> kHomeAliases = {"/splash", "/", "/onboarding", "/dashboard"};

template <std::size_t N>
bool isOneOf(std::string_view value, const std::array<std::string_view, N>& options) {
    for (std::string_view option : options) {
        if (value == option) {
            return true;
        }
    }
    return false;
}

}  // namespace

CloudAuthProbe CloudAuthProbe::none() {
    CloudAuthProbe probe;
    probe.hasInitialisedApp = [] { return false; };
    probe.hasCurrentUser = [] { return false; };
    probe.currentUserAnonymous = []() -> std::optional<bool> { return std::nullopt; };
    return probe;
}

bool hasCurrentBackendUser(const CloudAuthProbe& probe) {
    try {
        if (!probe.hasInitialisedApp || !probe.hasInitialisedApp()) {
            return false;
        }
        return probe.hasCurrentUser && probe.hasCurrentUser();
    } catch (...) {
        return false;
    }
}

bool isCurrentBackendUserAnonymous(const CloudAuthProbe& probe) {
    try {
        if (!probe.hasInitialisedApp || !probe.hasInitialisedApp()) {
            return false;
        }
        if (!probe.hasCurrentUser || !probe.hasCurrentUser() || !probe.currentUserAnonymous) {
            return false;
        }
        return probe.currentUserAnonymous().value_or(false);
    } catch (...) {
        return false;
    }
}

bool isGuestAuthState(const RouterAuthState& state, const CloudAuthProbe& probe) {
    if (state.hasUser() && state.userIsGuest) {
        return true;
    }
    return isCurrentBackendUserAnonymous(probe);
}

bool isFirebaselessDesktop(const CloudAuthProbe& probe) {
    try {
        return !probe.hasInitialisedApp || !probe.hasInitialisedApp();
    } catch (...) {
        return true;
    }
}

bool isAuthPage(std::string_view location) {
    return location == "/login" || location == "/register" || location == "/phone-login";
}

bool isPublicLinkInBioPage(std::string_view location) {
    if (!location.starts_with("/linkery/") || location == "/linkery/edit") {
        return false;
    }
    // Exactly one segment after "/linkery/": splitting at "/" gives "", "linkery" and it.
    return location.find('/', std::string_view("/linkery/").size()) == std::string_view::npos;
}

bool isPublicLocation(std::string_view location, const std::function<bool(std::string_view)>& isTransferImportPath) {
    if (isOneOf(location, kPublicPages) || isOneOf(location, kOpenWithoutAccount) || location.starts_with("/careers/")) {
        return true;
    }
    for (std::string_view prefix : kPublicPrefixes) {
        if (location.size() > prefix.size() && location.starts_with(prefix)) {
            return true;
        }
    }
    return isTransferImportPath && isTransferImportPath(location);
}

GlobalRedirect::GlobalRedirect(RouterDependencies dependencies, AuthStateReader authState, CloudAuthProbe probe)
    : dependencies_(std::move(dependencies)), authState_(std::move(authState)), probe_(std::move(probe)) {}

std::optional<std::string> GlobalRedirect::operator()(const RouteState& state) const {
    try {
        return evaluate(state);
    } catch (...) {
        // A rule that fails must not stop navigation; the route's own checks still apply.
        return std::nullopt;
    }
}

RouteRedirect GlobalRedirect::asRouteRedirect(std::shared_ptr<const GlobalRedirect> redirect) {
    return [redirect = std::move(redirect)](const RouteState& state) { return (*redirect)(state); };
}

std::optional<std::string> GlobalRedirect::evaluate(const RouteState& state) const {
    const std::string& loc = state.matchedLocation;

    if (!routeParametersAreSingleSegments(state.pathParameters)) {
        AppLogger::w(kRefusedMultiSegmentLog);
        return std::string(kNotOnThisDeviceLocation);
    }
    if (linkQueryPathNamesRemoteHost(loc, state.queryParameters)) {
        AppLogger::w(kRefusedRemoteHostLog);
        return std::string(kNotOnThisDeviceLocation);
    }
    if (extraMap(state.extra).empty() && linkQueryNamesFileSource(loc, state.queryParameters)) {
        AppLogger::w(kRefusedFileSourceLog);
        return std::string(kNotOnThisDeviceLocation);
    }
    if (dependencies_.destinationPlatformRedirect) {
        if (auto elsewhere = dependencies_.destinationPlatformRedirect(loc)) {
            return elsewhere;
        }
    }
    if (dependencies_.transferImportRoute && !loc.starts_with("/transfers/import/")) {
        if (auto route = dependencies_.transferImportRoute(state.location)) {
            return route;
        }
    }

    const RouterAuthState auth = authState_ ? authState_() : RouterAuthState::loading();
    const bool signedIn = auth.hasUser() || hasCurrentBackendUser(probe_);
    const bool guest = isGuestAuthState(auth, probe_);
    const auto guestBlocked = [this](std::string_view location) {
        return dependencies_.isGuestBlockedLocation && dependencies_.isGuestBlockedLocation(location);
    };

    if ((!signedIn || guest) && loc == "/tools/corpus-chat" && focusedFileFrom(state)) {
        return std::string(kHomeLocation);
    }

    const bool linkInBio = isPublicLinkInBioPage(loc);
    const bool isPublic = isPublicLocation(loc, dependencies_.isTransferImportPath);

    if (isOneOf(loc, kHomeAliases)) {
        return std::string(kHomeLocation);
    }
    if (isAuthPage(loc)) {
        if (isFirebaselessDesktop(probe_)) {
            return std::string(kHomeLocation);
        }
        return std::nullopt;
    }
    if (loc == "/explorer" || loc == "/explorer/access") {
        return std::nullopt;
    }
    if (!state.pattern.empty() && dependencies_.legacyToolAliasPatterns.contains(state.pattern)) {
        return std::nullopt;
    }
    if ((loc == "/tools" || loc.starts_with("/tools/")) && !guestBlocked(loc)) {
        return std::nullopt;
    }
    if (guest) {
        if (guestBlocked(loc)) {
            return std::string("/dashboard");
        }
        return std::nullopt;
    }
    if (auth.phase == RouterAuthState::Phase::loading) {
        return std::nullopt;
    }
    if (auth.phase == RouterAuthState::Phase::error && !signedIn) {
        if (linkInBio || isPublic) {
            return std::nullopt;
        }
        return std::string(kLoginLocation);
    }
    if (linkInBio || isPublic || signedIn) {
        return std::nullopt;
    }
    const auto open = WebRoutePreservation::safePostAuthLocation(state.location);
    if (!open) {
        return std::string(kLoginLocation);
    }
    return std::string(kLoginLocation) + "?open=" + encodeQueryComponent(*open);
}

}  // namespace quorvel::router
