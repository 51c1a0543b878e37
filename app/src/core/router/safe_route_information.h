#pragma once

// Every location the platform reports (start, restored state, written back) passes here before
// the router sees it: a location with an empty path becomes "/", also inside the router's
// restoration state.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/router/route_location.h"

namespace quorvel::router {

class AppRouter;

// A location and the router's optional restoration state: a map that may hold "location" (a
// location text) and "imperativeMatches" (a list of such maps, one per pushed page), beside keys
// of the router's own that are carried over unchanged.
struct RouteInformation {
    std::string location;
    std::optional<nlohmann::json> state;
    bool operator==(const RouteInformation&) const = default;
};

// A location with an empty path as a new one with path "/" and the same query and fragment
// (scheme and authority dropped); none when the path is not empty.
std::optional<ParsedLocation> normalizedLocation(const ParsedLocation& location);
// A stored location text: none (leave alone) for a value that is not a text or needs no change;
// "/" for a text that does not parse; else the normalised text.
std::optional<std::string> normalizedStoredLocation(const nlohmann::json& value);
// A restoration state with its "location" and "imperativeMatches" normalised, or none when the
// value is not a map or nothing changed.
std::optional<nlohmann::json> normalizedRestorationState(const nlohmann::json& state);

// None when the information needs no change; otherwise the sanitised information.
std::optional<RouteInformation> sanitizeRouteInformation(const RouteInformation& information);

// The router's parser wrapped so that it only ever sees sanitised information.
class SafeRouteInformationParser {
public:
    explicit SafeRouteInformationParser(AppRouter& router);

    // Sanitises and navigates the router there (restoring the stored extras of the pages).
    void parseRouteInformation(const RouteInformation& information);
    // The router's current information (top location plus restoration state), sanitised.
    RouteInformation restoreRouteInformation() const;

private:
    AppRouter& router_;
};

}  // namespace quorvel::router
