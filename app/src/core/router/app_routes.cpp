#include "core/router/app_routes.h"

#include "core/router/route_location.h"

namespace quorvel::router {

std::string AppRoutes::businessCardPublicFor(std::string_view cardId) {
    return "/c/" + std::string(cardId);
}

std::string AppRoutes::businessCardReceivedFor(std::string_view id) {
    return "/tools/business-card/received/" + std::string(id);
}

std::string AppRoutes::conversionFor(std::string_view conversionId) {
    return "/tools/conversion/" + std::string(conversionId);
}

std::string AppRoutes::baseFor(std::string_view baseId) {
    return "/tools/tabulon/bases/" + std::string(baseId);
}

std::string AppRoutes::whiteboardFor(std::string_view boardId) {
    return "/tools/whiteboard/" + encodeUriComponent(boardId);
}

std::string AppRoutes::daublyCanvasFor(std::string_view canvasId) {
    return "/tools/daubly/" + encodeUriComponent(canvasId);
}

const NavigatorKey& quorvelRootNavigatorKey() {
    // Process-wide: the router and the app-wide presenters must agree on one navigator.
    static const NavigatorKey key{1, "quorvelRootNavigator"};
    return key;
}

}  // namespace quorvel::router
