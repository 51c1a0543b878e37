#pragma once

#include <string>
#include <vector>

// qv route [--auth signed-out|signed-in|guest|loading|error] [--backend up|none] [--extra JSON]
//          LOCATION
// Prints the redirect chain, the final location, the route and the screen that the router gives
// for LOCATION. args[0] is "route". Exit code 0 when described, 1 for an extra that does not
// decode, 2 for bad arguments.
int qvRoute(const std::vector<std::string>& args);
