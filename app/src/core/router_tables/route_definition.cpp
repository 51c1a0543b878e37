#include "core/router_tables/route_definition.h"

#include "core/router/deferred_route_gate.h"
#include "core/router/route_extra_readers.h"
#include "core/router/router_screens.h"
#include "core/router_tables/screen_libraries.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router::tables {

ScreenSpec screen(std::string_view name, Parameters parameters) {
    ScreenSpec spec;
    spec.screen = std::string(name);
    spec.parameters = std::move(parameters);
    return spec;
}

RouteDef route(std::string path, std::string name, std::initializer_list<std::string_view> libraries,
               RouteBuilder build, RouteOptions options) {
    if (options.shell == Shell::restoring) {
        build = [inner = std::move(build)](const RouteState& state) {
            ScreenSpec spec = inner(state);
            if (spec.screen == kErrorRedirectScreen) {
                return spec;
            }
            return restoringShell(std::move(spec));
        };
    }
    if (libraries.size() > 0) {
        DeferredLibraries gated;
        for (std::string_view library : libraries) {
            gated.emplace_back(screenLibrary(library));
        }
        build = deferredRouteBuilder(std::move(gated), std::move(build), {.documentFonts = options.documentFonts});
    }
    RouteDef def;
    def.path = std::move(path);
    def.name = std::move(name);
    def.builder = std::move(build);
    def.redirect = std::move(options.redirect);
    return def;
}

RouteDef screenRoute(std::string path, std::string name, std::string_view screenName,
                     std::initializer_list<std::string_view> libraries, RouteOptions options) {
    return route(
        std::move(path), std::move(name), libraries, [spec = screen(screenName)](const RouteState&) { return spec; },
        std::move(options));
}

RouteDef requiredParameterRoute(std::string path, std::string name, std::string_view library,
                                std::string_view screenName, std::string parameter, std::string inputName) {
    return route(
        std::move(path), std::move(name), {library},
        [screenName, parameter = std::move(parameter), inputName = std::move(inputName)](const RouteState& state) {
            const auto value = requiredPathParameter(state, parameter);
            if (!value) {
                return errorRedirectScreen();
            }
            return screen(screenName, {{inputName, *value}});
        });
}

RouteDef typedExtraRoute(std::string path, std::string name, std::string_view library, std::string_view screenName,
                         std::string inputName) {
    return route(std::move(path), std::move(name), {library},
                 [screenName, inputName = std::move(inputName)](const RouteState& state) {
                     ScreenSpec spec = screen(screenName, {{inputName, parameter_text::object(state.extra)}});
                     spec.object = state.extra;
                     return spec;
                 });
}

RouteRedirect alwaysTo(std::string target) {
    return [target = std::move(target)](const RouteState&) -> std::optional<std::string> { return target; };
}

RouteDef redirectRoute(std::string path, std::string name, std::string target) {
    RouteDef def;
    def.path = std::move(path);
    def.name = std::move(name);
    def.redirect = alwaysTo(std::move(target));
    return def;
}

std::string pathParameterOrEmpty(const RouteState& state, const std::string& name) {
    const auto found = state.pathParameters.find(name);
    return found == state.pathParameters.end() ? std::string() : found->second;
}

std::optional<std::string> requiredPathParameter(const RouteState& state, const std::string& name) {
    std::string value = pathParameterOrEmpty(state, name);
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> queryParameter(const RouteState& state, const std::string& name) {
    const auto found = state.queryParameters.find(name);
    if (found == state.queryParameters.end()) {
        return std::nullopt;
    }
    return found->second;
}

const nlohmann::json& extraEntry(const nlohmann::json& map, std::string_view key) {
    static const nlohmann::json absent;
    if (!map.is_object()) {
        return absent;
    }
    const auto found = map.find(key);
    return found == map.end() ? absent : *found;
}

std::string extraTextValue(const nlohmann::json& map, std::string_view key) {
    return parameter_text::text(extraText(map, key));
}

std::optional<std::string> extraMember(const nlohmann::json& value, std::initializer_list<std::string_view> members) {
    std::vector<std::pair<std::string_view, std::string_view>> named;
    for (std::string_view member : members) {
        named.emplace_back(member, member);
    }
    if (auto member = routeExtraEnum(value, named)) {
        return std::string(*member);
    }
    return std::nullopt;
}

}  // namespace quorvel::router::tables
