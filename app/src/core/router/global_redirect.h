#pragma once

// The one redirect every navigation passes: refuses links that reach outside the application's
// data, sends places the desktop does not offer to their explanation, leads the start locations
// to the reader workspace and signed-out users of protected places to the sign-in page.
//
// The rules of other areas (destinations, deep links, guest policy, legacy aliases) are given
// as RouterDependencies, so that the router does not depend on their libraries.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/router/route_types.h"

namespace quorvel::router {

// The sign-in state as the router reads it.
struct RouterAuthState {
    enum class Phase { loading, error, signedOut, signedIn };
    Phase phase = Phase::loading;
    bool userIsGuest = false;  // the signed-in user's guest flag

    static RouterAuthState loading() { return {Phase::loading, false}; }
    static RouterAuthState error() { return {Phase::error, false}; }
    static RouterAuthState signedOut() { return {Phase::signedOut, false}; }
    static RouterAuthState signedIn(bool guest = false) { return {Phase::signedIn, guest}; }
    bool hasUser() const { return phase == Phase::signedIn; }
    bool operator==(const RouterAuthState&) const = default;
};

// The cloud backend's sign-in session, asked directly. Each function may throw; the queries below
// then fall back as documented. An absent function counts as throwing.
struct CloudAuthProbe {
    // Whether the backend has at least one initialised app (asking for the list may throw).
    std::function<bool()> hasInitialisedApp;
    // Whether the default app's authentication has a current user.
    std::function<bool()> hasCurrentUser;
    // The current user's anonymous flag; none when there is no user or the flag is absent.
    std::function<std::optional<bool>()> currentUserAnonymous;

    // A desktop without the cloud backend.
    static CloudAuthProbe none();
};

// True when the backend has an initialised app and a current user; false otherwise and on error.
bool hasCurrentBackendUser(const CloudAuthProbe& probe);
// The current user's anonymous flag; false without an app or user and on error.
bool isCurrentBackendUserAnonymous(const CloudAuthProbe& probe);
// True for a user whose guest flag is set; otherwise whether the backend user is anonymous.
bool isGuestAuthState(const RouterAuthState& state, const CloudAuthProbe& probe);
// True when the backend has no initialised app or asking for its apps throws.
bool isFirebaselessDesktop(const CloudAuthProbe& probe);

// The rules of other areas that the redirect calls. An absent function counts as "no" (no
// redirect, false, none).
struct RouterDependencies {
    // Destinations: the location to go to instead when the place at `location` is not available
    // on the desktop.
    std::function<std::optional<std::string>(std::string_view location)> destinationPlatformRedirect;
    // Deep links: for a location that parses as a transfer-import link, the route it leads to.
    std::function<std::optional<std::string>(std::string_view location)> transferImportRoute;
    // Guest policy.
    std::function<bool(std::string_view path)> isTransferImportPath;
    std::function<bool(std::string_view location)> isGuestBlockedLocation;
    // The patterns of the legacy tool alias routes, which redirect on their own.
    std::set<std::string> legacyToolAliasPatterns;
};

// Log texts of the refused links.
inline constexpr std::string_view kRefusedMultiSegmentLog = "Router: refused a link whose parameter is not one segment";
inline constexpr std::string_view kRefusedRemoteHostLog = "Router: refused a link whose path names another host";
inline constexpr std::string_view kRefusedFileSourceLog = "Router: refused a link that names its own file source";
inline constexpr std::string_view kNotOnThisDeviceLocation = "/not-on-this-device";
inline constexpr std::string_view kHomeLocation = "/viewer";
inline constexpr std::string_view kLoginLocation = "/login";

// How the redirect classifies a matched location.
bool isAuthPage(std::string_view location);
bool isPublicLinkInBioPage(std::string_view location);
// Public pages (not counting link-in-bio pages); `isTransferImportPath` may be empty.
bool isPublicLocation(std::string_view location, const std::function<bool(std::string_view)>& isTransferImportPath);

class GlobalRedirect {
public:
    using AuthStateReader = std::function<RouterAuthState()>;

    GlobalRedirect(RouterDependencies dependencies, AuthStateReader authState, CloudAuthProbe probe);

    // The location to go to instead, or none to proceed. Never throws: an exception inside the
    // rules means no redirect.
    std::optional<std::string> operator()(const RouteState& state) const;

    // As a RouteRedirect for the router's settings (shares this redirect's state).
    static RouteRedirect asRouteRedirect(std::shared_ptr<const GlobalRedirect> redirect);

private:
    std::optional<std::string> evaluate(const RouteState& state) const;

    RouterDependencies dependencies_;
    AuthStateReader authState_;
    CloudAuthProbe probe_;
};

}  // namespace quorvel::router
