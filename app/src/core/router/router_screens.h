#pragma once

// The router's own screens as headless screen descriptions: splash, error redirect, the page shown for a place
// that this device does not offer, the request-files tool page, and the wrappers routes put
// around their screens.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/router/route_types.h"

namespace quorvel::router {

inline constexpr std::string_view kSplashScreen = "SplashScreen";
inline constexpr std::string_view kErrorRedirectScreen = "ErrorRedirectScreen";
inline constexpr std::string_view kWebUnavailableScreen = "WebUnavailableScreen";
inline constexpr std::string_view kRequestFilesToolScreen = "RequestFilesToolScreen";

// Wrapper texts (ScreenSpec::wrappers, outside in).
inline constexpr std::string_view kRestoringShellWrapper = "restoringShell";
inline constexpr std::string_view kWorkspaceRestoringShellWrapper = "restoringShell:workspace";
inline constexpr std::string_view kRouteReadyMarkPrefix = "RouteReadyMark:";

// Where "Back to Home" of the unavailable page goes (replacing); the global redirect then leads
// on to the reader workspace.
inline constexpr std::string_view kBackToHomeLocation = "/dashboard";
// Where the error redirect screen goes (replacing) once its delay has passed.
inline constexpr std::string_view kErrorRedirectTarget = "/login";
// The product's web site named by the computer-only and large-screen-only messages.
inline constexpr std::string_view kProductWebSite = "quorvel.app";

// Wraps a screen in the sign-in restoring shell (flag false): wrapper "restoringShell" in front.
ScreenSpec restoringShell(ScreenSpec screen);
// The shell around the workspace home (flag true): wrapper "restoringShell:workspace".
ScreenSpec workspaceRestoringShell(ScreenSpec screen);
// Wrapper "RouteReadyMark:<routeName>" in front; the "/dashboard" route uses the default name.
ScreenSpec routeReadyMark(ScreenSpec screen, std::string_view routeName = "dashboard");

// Screen "SplashScreen", no parameters.
ScreenSpec splashScreen();
// Screen "ErrorRedirectScreen" with the parameter "location" (the unmatched location's full
// text) when there is one; route builders missing a required input pass none.
ScreenSpec errorRedirectScreen(std::optional<std::string> location = std::nullopt);
// Screen "RequestFilesToolScreen", no parameters.
ScreenSpec requestFilesToolScreen();
// Screen "WebUnavailableScreen" with parameters "title", "message", "icon".
ScreenSpec webUnavailableScreen(std::string title, std::string message, std::string icon);

// Why a destination cannot be opened on this device.
enum class PlatformBlock {
    none,
    desktopOnly,
    mobileOnly,
    webOnly,
    computerOnly,
    largeScreenOnly,
    notOnPlatform,
};

// What the unavailable page needs of a destination (from the destinations table).
struct UnavailableDestination {
    std::string title;  // already translated into the UI language
    std::string icon;
    bool hasNonNavigableReason = false;
    PlatformBlock block = PlatformBlock::notOnPlatform;  // its block for the desktop platform
};

// Catalog texts in the UI language: text(key) for fixed texts, format(key, args) for texts with
// arguments ("place", and "site" for the two messages that name the web site).
struct RouterTexts {
    std::function<std::string(std::string_view key)> text;
    std::function<std::string(std::string_view key, const std::map<std::string, std::string>& args)> format;

    // The English catalog texts, for tests and tools without the message catalog.
    static RouterTexts english();
};

// The catalog key of the message for a block (ovessaNavDesktopOnly, ... ovessaNavNotOnPlatform).
std::string_view platformBlockMessageKey(PlatformBlock block);

// The page for a destination that cannot be opened here: "Page not found" (routeNotFoundTitle,
// routeNotFoundMessage, icon "notFound") without a destination or for one with a non-navigable
// reason; otherwise its title, the catalog message of its block and its own icon.
ScreenSpec notOnThisPlatformScreen(const std::optional<UnavailableDestination>& destination, const RouterTexts& texts);

// The builder of the "/not-on-this-device" route: reads the query parameter "place" (empty when
// absent), looks the destination up by id and shows notOnThisPlatformScreen for it.
using UnavailableDestinationLookup = std::function<std::optional<UnavailableDestination>(std::string_view id)>;
RouteBuilder notOnThisDeviceRouteBuilder(UnavailableDestinationLookup lookup, RouterTexts texts);

}  // namespace quorvel::router
