#pragma once

// Location builders that turn ids into route locations, and the root navigator's key.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::router {

struct AppRoutes {
    static std::string businessCardPublicFor(std::string_view cardId);    // "/c/<id>"
    static std::string businessCardReceivedFor(std::string_view id);      // "/tools/business-card/received/<id>"
    static std::string conversionFor(std::string_view conversionId);      // "/tools/conversion/<id>"
    static std::string baseFor(std::string_view baseId);                  // "/tools/tabulon/bases/<id>"
    static std::string whiteboardFor(std::string_view boardId);           // "/tools/whiteboard/<encoded id>"
    static std::string daublyCanvasFor(std::string_view canvasId);        // "/tools/daubly/<encoded id>"
};

// The root navigator's identity: the router shows its pages on it, and app-wide presenters that
// have no screen of their own show dialogs on top of it.
struct NavigatorKey {
    std::uint64_t id = 0;
    std::string_view debugLabel;
    bool operator==(const NavigatorKey& other) const { return id == other.id; }
};

// Process-wide, created on first use; debug label "quorvelRootNavigator".
const NavigatorKey& quorvelRootNavigatorKey();

}  // namespace quorvel::router
