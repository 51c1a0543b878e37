#pragma once

// Which location a user returns to after signing in (the "open" query parameter of the sign-in
// pages), how one sign-in page links to another without losing it, and which location a guest
// may enter directly. Pure rules on location texts.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/router/route_location.h"

namespace quorvel::router {

class WebRoutePreservation {
public:
    // The guest route policy: whether a location is blocked for guests.
    using GuestBlockCheck = std::function<bool(std::string_view location)>;

    // A same-app location to return to, or none: none for none, blank text, unparsable text, a
    // text with a scheme or authority, a path not beginning with "/" or beginning with "//", and
    // paths that are not app deep links. Otherwise externalLocation of the path and location.
    static std::optional<std::string> safePostAuthLocation(std::optional<std::string_view> text);

    // The path, with the location's query (when it has one) re-encoded and "q" moved to "draft".
    static std::string externalLocation(std::string_view path, const ParsedLocation& location);

    // False for "", "/", "/login", "/register" and "/splash"; true otherwise.
    static bool isAppDeepLink(std::string_view path);

    // The sign-in page's path with the further parameters and, when the location to keep is safe,
    // "open" set to it.
    static std::string authRouteKeepingOpen(std::string_view path, std::optional<std::string_view> keep,
                                            const std::map<std::string, std::string>& further = {});

    // The safe location without its "guest" parameter, or none when it is not safe or blocked for
    // guests.
    static std::optional<std::string> guestEntryLocation(std::optional<std::string_view> text,
                                                         const GuestBlockCheck& isGuestBlocked);

    // guestEntryLocation of the safe location when its "guest" is exactly "1" and its path is a
    // tool deep link; none otherwise.
    static std::optional<std::string> autoGuestEntry(std::optional<std::string_view> text,
                                                     const GuestBlockCheck& isGuestBlocked);

    // True for a non-empty path beginning with "/tools/".
    static bool isToolDeepLink(std::string_view path);
};

}  // namespace quorvel::router
