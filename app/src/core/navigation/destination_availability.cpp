#include "core/navigation/destination_availability.h"

#include "core/navigation/destination_table.h"
#include "core/navigation/location_text.h"
#include "text/uri_encoding.h"

#include <algorithm>

namespace quorvel::navigation {
namespace {

bool needsAccount(const AppDestination& destination, DestinationPlatform platform) {
    switch (destination.access) {
        case DestinationAccess::account:
        case DestinationAccess::member:
            return true;
        case DestinationAccess::tool:
            // Tools are open without an account on desktop only.
            return platform != DestinationPlatform::desktop;
        case DestinationAccess::publicAccess:
        case DestinationAccess::signedOut:
            return false;
    }
    return false;
}

bool platformRedirectConsidered(std::string_view path) {
    return path.starts_with("/tools/") || path == "/workspace" || path == "/workspaces" ||
           path.starts_with("/workspace/") || path.starts_with("/workspaces/") || path == "/drive";
}

}  // namespace

DestinationPlatform currentDestinationPlatform() { return DestinationPlatform::desktop; }

bool deviceHasLargeScreen(const std::optional<ViewMetrics>& firstView) {
    if (!firstView) {
        return false;
    }
    const double width = firstView->physicalWidth / firstView->devicePixelRatio;
    const double height = firstView->physicalHeight / firstView->devicePixelRatio;
    // Written so that a NaN side compares false and counts as small.
    return width >= kLargeScreenMinShortSide && height >= kLargeScreenMinShortSide;
}

bool destinationOnPlatform(const AppDestination& destination, DestinationPlatform platform,
                           const std::optional<ViewMetrics>& firstView) {
    if (!destination.platforms.contains(platform)) {
        return false;
    }
    if (platform == DestinationPlatform::mobile && destination.largeScreenOnly) {
        return deviceHasLargeScreen(firstView);
    }
    return true;
}

bool destinationFlagOn(DestinationFlag flag) {
    return flag != DestinationFlag::cloudFax && flag != DestinationFlag::threeDModels;
}

std::optional<DestinationBlock> destinationPlatformBlock(const AppDestination& destination,
                                                         DestinationPlatform platform,
                                                         const std::optional<ViewMetrics>& firstView) {
    if (destinationOnPlatform(destination, platform, firstView)) {
        return std::nullopt;
    }
    const PlatformSet& platforms = destination.platforms;
    if (platforms.contains(platform) && destination.largeScreenOnly) {
        return DestinationBlock::largeScreenOnly;
    }
    if (platforms == PlatformSet{DestinationPlatform::desktop, DestinationPlatform::web}) {
        return DestinationBlock::computerOnly;
    }
    if (platforms.size() == 1) {
        if (platforms.contains(DestinationPlatform::desktop)) {
            return DestinationBlock::desktopOnly;
        }
        if (platforms.contains(DestinationPlatform::mobile)) {
            return DestinationBlock::mobileOnly;
        }
        return DestinationBlock::webOnly;
    }
    return DestinationBlock::notOnPlatform;
}

std::optional<DestinationBlock> destinationBlock(const AppDestination& destination,
                                                 const DestinationEnvironment& environment,
                                                 const std::optional<ViewMetrics>& firstView) {
    if (destination.notNavigable) {
        return DestinationBlock::notOnPlatform;
    }
    if (destination.flag && !destinationFlagOn(*destination.flag)) {
        return DestinationBlock::flagOff;
    }
    if (auto platformBlock = destinationPlatformBlock(destination, environment.platform, firstView)) {
        return platformBlock;
    }
    const EnterprisePolicy& policy = environment.policy;
    if (destination.policies.contains(DestinationPolicy::ai) && policy.blocksAi()) {
        return DestinationBlock::policyAi;
    }
    if (destination.policies.contains(DestinationPolicy::cloud) && policy.blocksCloud()) {
        return DestinationBlock::policyCloud;
    }
    if (destination.access == DestinationAccess::signedOut) {
        if (!environment.accountsAvailable) {
            return DestinationBlock::localOnly;
        }
        if (environment.signedIn && !environment.guest) {
            return DestinationBlock::alreadySignedIn;
        }
    }
    if (needsAccount(destination, environment.platform) && !environment.signedIn) {
        return environment.accountsAvailable ? DestinationBlock::signIn : DestinationBlock::localOnly;
    }
    if (destination.access == DestinationAccess::member && environment.guest) {
        return DestinationBlock::memberOnly;
    }
    return std::nullopt;
}

std::string notOnThisPlatformLocation(const AppDestination& destination) {
    return std::string(kNotOnThisPlatformPath) + "?place=" + text::encodeUriComponent(destination.id);
}

std::optional<std::string> destinationPlatformRedirect(std::string_view location, DestinationPlatform platform) {
    const std::string path = locationPath(location);
    if (!platformRedirectConsidered(path)) {
        return std::nullopt;
    }
    const AppDestination* row = path == "/workspace" ? destinationById("workspaces") : destinationForLocation(path);
    if (row != nullptr && !destinationOnPlatform(*row, platform)) {
        return notOnThisPlatformLocation(*row);
    }
    return std::nullopt;
}

bool routeOnPlatform(std::string_view location, DestinationPlatform platform) {
    const AppDestination* row = destinationForLocation(location);
    return row != nullptr && destinationOnPlatform(*row, platform);
}

}  // namespace quorvel::navigation
