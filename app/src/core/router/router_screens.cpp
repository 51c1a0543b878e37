#include "core/router/router_screens.h"

#include <utility>

#include "core/router/router_texts_english.h"

namespace quorvel::router {
namespace {

ScreenSpec wrapped(ScreenSpec screen, std::string wrapper) {
    screen.wrappers.insert(screen.wrappers.begin(), std::move(wrapper));
    return screen;
}

ScreenSpec named(std::string_view screen) {
    ScreenSpec page;
    page.screen = std::string(screen);
    return page;
}

}  // namespace

ScreenSpec restoringShell(ScreenSpec screen) {
    return wrapped(std::move(screen), std::string(kRestoringShellWrapper));
}

ScreenSpec workspaceRestoringShell(ScreenSpec screen) {
    return wrapped(std::move(screen), std::string(kWorkspaceRestoringShellWrapper));
}

ScreenSpec routeReadyMark(ScreenSpec screen, std::string_view routeName) {
    return wrapped(std::move(screen), std::string(kRouteReadyMarkPrefix) + std::string(routeName));
}

ScreenSpec splashScreen() {
    return named(kSplashScreen);
}

ScreenSpec errorRedirectScreen(std::optional<std::string> location) {
    ScreenSpec page = named(kErrorRedirectScreen);
    if (location) {
        page.parameters.emplace_back("location", std::move(*location));
    }
    return page;
}

ScreenSpec requestFilesToolScreen() {
    return named(kRequestFilesToolScreen);
}

ScreenSpec webUnavailableScreen(std::string title, std::string message, std::string icon) {
    ScreenSpec page = named(kWebUnavailableScreen);
    page.parameters.emplace_back("title", std::move(title));
    page.parameters.emplace_back("message", std::move(message));
    page.parameters.emplace_back("icon", std::move(icon));
    return page;
}

RouterTexts RouterTexts::english() {
    RouterTexts texts;
    texts.text = [](std::string_view key) { return englishRouterText(key, {}); };
    texts.format = [](std::string_view key, const std::map<std::string, std::string>& args) {
        return englishRouterText(key, args);
    };
    return texts;
}

std::string_view platformBlockMessageKey(PlatformBlock block) {
    switch (block) {
        case PlatformBlock::desktopOnly: return "ovessaNavDesktopOnly";
        case PlatformBlock::mobileOnly: return "ovessaNavMobileOnly";
        case PlatformBlock::webOnly: return "ovessaNavWebOnly";
        case PlatformBlock::computerOnly: return "ovessaNavComputerOnly";
        case PlatformBlock::largeScreenOnly: return "ovessaNavLargeScreenOnly";
        case PlatformBlock::none:
        case PlatformBlock::notOnPlatform: return "ovessaNavNotOnPlatform";
    }
    return "ovessaNavNotOnPlatform";
}

ScreenSpec notOnThisPlatformScreen(const std::optional<UnavailableDestination>& destination, const RouterTexts& texts) {
    if (!destination || destination->hasNonNavigableReason) {
        return webUnavailableScreen(texts.text("routeNotFoundTitle"), texts.text("routeNotFoundMessage"), "notFound");
    }
    std::map<std::string, std::string> args{{"place", destination->title}};
    if (destination->block == PlatformBlock::computerOnly || destination->block == PlatformBlock::largeScreenOnly) {
        args.emplace("site", std::string(kProductWebSite));
    }
    return webUnavailableScreen(destination->title, texts.format(platformBlockMessageKey(destination->block), args),
                                destination->icon);
}

RouteBuilder notOnThisDeviceRouteBuilder(UnavailableDestinationLookup lookup, RouterTexts texts) {
    return [lookup = std::move(lookup), texts = std::move(texts)](const RouteState& state) {
        const auto place = state.queryParameters.find("place");
        const std::string id = place == state.queryParameters.end() ? std::string() : place->second;
        std::optional<UnavailableDestination> destination;
        if (lookup) {
            destination = lookup(id);
        }
        return notOnThisPlatformScreen(destination, texts);
    };
}

}  // namespace quorvel::router
