#include "qv_route.h"

#include <iostream>
#include <map>

#include "core/router_assembly/app_router_assembly.h"

namespace {

using quorvel::router::RouterAuthState;

int routeUsage() {
    std::cerr << "usage: qv route [--auth signed-out|signed-in|guest|loading|error] [--backend up|none]"
                 " [--extra JSON] LOCATION\n";
    return 2;
}

}  // namespace

int qvRoute(const std::vector<std::string>& args) {
    static const std::map<std::string, RouterAuthState> kAuthStates{
        {"signed-out", RouterAuthState::signedOut()}, {"signed-in", RouterAuthState::signedIn()},
        {"guest", RouterAuthState::signedIn(true)},   {"loading", RouterAuthState::loading()},
        {"error", RouterAuthState::error()},
    };
    quorvel::router::NavigationProbe probe;
    std::string location;
    bool haveLocation = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--auth" && hasValue) {
            const auto state = kAuthStates.find(args[++i]);
            if (state == kAuthStates.end()) {
                return routeUsage();
            }
            probe.auth = state->second;
        } else if (arg == "--backend" && hasValue) {
            const std::string& backend = args[++i];
            if (backend != "up" && backend != "none") {
                return routeUsage();
            }
            probe.backendUp = backend == "up";
        } else if (arg == "--extra" && hasValue) {
            probe.extraJson = args[++i];
        } else if (!haveLocation && !arg.starts_with("--")) {
            location = arg;
            haveLocation = true;
        } else {
            return routeUsage();
        }
    }
    if (!haveLocation) {
        return routeUsage();
    }
    const auto lines = quorvel::router::describeAppNavigation(probe, location);
    if (!lines.ok()) {
        std::cerr << "qv route: " << lines.failure().message << '\n';
        return 1;
    }
    for (const auto& line : lines.value()) {
        std::cout << line << '\n';
    }
    return 0;
}
