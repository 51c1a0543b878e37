#pragma once

// The incoming file service as the start-up intake reaches it. That service (files the
// operating system hands over: launch arguments now, forwarded files of later starts) is built
// elsewhere; the assembly binds this port to it, tests bind it to fakes.

#include <optional>
#include <string>
#include <vector>

#include "core/links/link_router.h"
#include "core/router/route_types.h"

namespace quorvel::files {

// Where the files of the launch arguments open.
struct LaunchIntakeTarget {
    std::string location;
    router::RouteExtra extra;
};

class IncomingFileIntake {
public:
    virtual ~IncomingFileIntake() = default;

    // Keeps the router the service navigates with; the newest router wins.
    virtual void attachRouter(const links::LinkRouter& router) = 0;
    // Starts taking files that later starts forward; runs its body once per process and is
    // not waited for.
    virtual void ensureInitialized() = 0;
    // The start-up intake of the launch arguments: logs it, turns the arguments into files,
    // reports those that will not be opened, and gives where the others open, or nothing.
    virtual std::optional<LaunchIntakeTarget> takeLaunchFiles(const std::vector<std::string>& launchArgs) = 0;
};

}  // namespace quorvel::files
