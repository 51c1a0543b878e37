#pragma once

#include "core/navigation/app_destination.h"
#include "core/policy/enterprise_policy.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::navigation {

using policy::EnterprisePolicy;

// The facts against which a row is judged.
struct DestinationEnvironment {
    DestinationPlatform platform = DestinationPlatform::desktop;
    bool signedIn = false;           // a signed-in account, guest sessions included
    bool guest = false;              // the session is a guest session
    bool accountsAvailable = false;  // the cloud backend is up, so signing in is possible
    EnterprisePolicy policy;         // empty when there is none
};

// The first view the toolkit reports: its physical size and device pixel ratio.
struct ViewMetrics {
    double physicalWidth = 0;
    double physicalHeight = 0;
    double devicePixelRatio = 1;
};

// Shorter logical side from which a screen counts as large.
inline constexpr double kLargeScreenMinShortSide = 600;

inline constexpr std::string_view kNotOnThisPlatformPath = "/not-on-this-device";

// `desktop` in this build.
DestinationPlatform currentDestinationPlatform();

// True when the shorter side of the view in logical pixels is at least 600; no view, or a size
// that is not a number, counts as small.
bool deviceHasLargeScreen(const std::optional<ViewMetrics>& firstView);

// Whether the place exists on the platform. The view only matters for large-screen rows on mobile.
bool destinationOnPlatform(const AppDestination& destination, DestinationPlatform platform,
                           const std::optional<ViewMetrics>& firstView = std::nullopt);

// Build switches: cloudFax and threeDModels are off, every other flag is on.
bool destinationFlagOn(DestinationFlag flag);

std::optional<DestinationBlock> destinationPlatformBlock(const AppDestination& destination,
                                                         DestinationPlatform platform,
                                                         const std::optional<ViewMetrics>& firstView = std::nullopt);

// Why the row may not be opened in the environment; none means it may be opened.
std::optional<DestinationBlock> destinationBlock(const AppDestination& destination,
                                                 const DestinationEnvironment& environment,
                                                 const std::optional<ViewMetrics>& firstView = std::nullopt);

// "/not-on-this-device?place=<id>".
std::string notOnThisPlatformLocation(const AppDestination& destination);

// The redirect the router's global redirect applies when a tool, workspace or drive location is
// not available on the platform; none otherwise.
std::optional<std::string> destinationPlatformRedirect(std::string_view location, DestinationPlatform platform);

// False when no row stands for the location, else whether that row is on the platform.
bool routeOnPlatform(std::string_view location, DestinationPlatform platform = DestinationPlatform::desktop);

}  // namespace quorvel::navigation
