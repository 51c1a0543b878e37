// Locations from outside (platform start location, restored state, deep links, the "open"
// parameter of the sign-in pages). Parsing must never crash, a parsed location must print back
// to the same text, and a safe return location must itself be safe and unchanged by a second pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/router/route_guards.h"
#include "core/router/route_location.h"
#include "core/router/route_matcher.h"
#include "core/router/safe_route_information.h"
#include "core/router/web_route_preservation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::router;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto parsed = parseLocation(text)) {
        if (parsed->toString() != text) {
            std::abort();
        }
        if (parsed->query) {
            if (const auto query = parseQuery(*parsed->query)) {
                linkQueryPathNamesRemoteHost("/viewer", query->last);
                linkQueryNamesFileSource("/viewer", query->last);
            }
        }
        if (const auto match = matchPattern("/tools/cv/:id", parsed->path)) {
            routeParametersAreSingleSegments(match->pathParameters);
        }
    }
    if (const auto safe = WebRoutePreservation::safePostAuthLocation(text)) {
        if (WebRoutePreservation::safePostAuthLocation(*safe) != safe) {
            std::abort();
        }
    }
    if (const auto sanitized = sanitizeRouteInformation(RouteInformation{std::string(text), std::nullopt})) {
        if (sanitizeRouteInformation(*sanitized)) {
            std::abort();
        }
    }
    return 0;
}
