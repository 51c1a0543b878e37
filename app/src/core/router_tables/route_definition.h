#pragma once

// Small builders for the rows of the route tables: a route with its screen libraries, the
// restoring shell, the document fonts and its own redirect; plus the readers of path and query
// parameters the rows share.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/router/route_types.h"

namespace quorvel::router::tables {

enum class Shell {
    none,
    restoring,  // the sign-in restoring shell (flag false) around the screen
};

struct RouteOptions {
    Shell shell = Shell::none;
    bool documentFonts = false;   // the gate also waits for the document fonts
    RouteRedirect redirect = {};  // the route's own redirect
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The ScreenSpec of a screen with its inputs and no wrappers.
ScreenSpec screen(std::string_view name, Parameters parameters = {});

// A route whose builder is `build`; wrapped in the restoring shell when asked (never around the
// error screen), then gated on the screen libraries named (declaration names; none: built
// directly).
RouteDef route(std::string path, std::string name, std::initializer_list<std::string_view> libraries,
               RouteBuilder build, RouteOptions options = {});

// A route whose screen takes no input.
RouteDef screenRoute(std::string path, std::string name, std::string_view screenName,
                     std::initializer_list<std::string_view> libraries, RouteOptions options = {});

// A route whose screen is given one required path parameter (`parameter`) as its input
// `inputName`; the error screen when it is absent or empty.
RouteDef requiredParameterRoute(std::string path, std::string name, std::string_view library,
                                std::string_view screenName, std::string parameter, std::string inputName);

// A route whose screen is given the extra object when it is a typed object (as "extra:object"
// under `inputName`, and in ScreenSpec::object); the screen tells its own types from others.
RouteDef typedExtraRoute(std::string path, std::string name, std::string_view library, std::string_view screenName,
                         std::string inputName);

// A route that builds nothing and always redirects to `target`.
RouteDef redirectRoute(std::string path, std::string name, std::string target);

// A route redirect that always answers `target`.
RouteRedirect alwaysTo(std::string target);

// The path parameter, or the empty text when it is absent.
std::string pathParameterOrEmpty(const RouteState& state, const std::string& name);
// The path parameter when present and not empty; none otherwise (the caller shows the error screen).
std::optional<std::string> requiredPathParameter(const RouteState& state, const std::string& name);
// The query parameter, or none when absent.
std::optional<std::string> queryParameter(const RouteState& state, const std::string& name);

// The entry under `key` of an extra map; null when absent or when the value is not a map.
const nlohmann::json& extraEntry(const nlohmann::json& map, std::string_view key);

// An extra entry passed when it is a text: the text, or kNoValue.
std::string extraTextValue(const nlohmann::json& map, std::string_view key);

// The member of an enumeration (given by its member names, in order) that a text names exactly;
// none for any other value (routeExtraEnum over names).
std::optional<std::string> extraMember(const nlohmann::json& value, std::initializer_list<std::string_view> members);

}  // namespace quorvel::router::tables
