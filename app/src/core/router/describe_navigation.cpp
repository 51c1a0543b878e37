#include "core/router/describe_navigation.h"

namespace quorvel::router {

std::vector<std::string> describeResolution(const NavigationResolution& resolution) {
    std::vector<std::string> lines;
    if (!resolution.chain.empty()) {
        lines.push_back("request: " + resolution.chain.front());
        for (std::size_t i = 1; i < resolution.chain.size(); ++i) {
            lines.push_back("redirect: " + resolution.chain[i]);
        }
    }
    const RouteState& state = resolution.state;
    lines.push_back("final: " + state.location);
    if (resolution.isError()) {
        lines.push_back("error: " + state.error);
    } else {
        lines.push_back("route: " + state.name + " (" + state.pattern + ")");
    }
    for (const auto& [name, value] : state.pathParameters) {
        lines.push_back("path parameter: " + name + " = " + value);
    }
    for (const auto& [name, values] : state.queryParametersAll) {
        for (const auto& value : values) {
            lines.push_back("query: " + name + " = " + value);
        }
    }
    lines.push_back("screen: " + resolution.screen.screen);
    for (const auto& [name, value] : resolution.screen.parameters) {
        lines.push_back("parameter: " + name + " = " + value);
    }
    for (const auto& wrapper : resolution.screen.wrappers) {
        lines.push_back("wrapper: " + wrapper);
    }
    return lines;
}

std::vector<std::string> describeNavigation(const AppRouter& router, std::string_view location, const RouteExtra& extra) {
    return describeResolution(router.resolve(location, extra));
}

}  // namespace quorvel::router
