#pragma once

// A readable account of one navigation, for developer tools: the redirect chain, the final
// location, the route and the screen with its parameters and wrappers.

#include <string>
#include <string_view>
#include <vector>

#include "core/router/app_router.h"

namespace quorvel::router {

// Lines such as:
//   request: /documents
//   redirect: /login?open=%2Fdocuments
//   final: /login?open=%2Fdocuments
//   route: login (/login)
//   screen: LoginScreen
//   parameter: open = /documents
//   wrapper: RouteReadyMark:login
// plus "error: <why>" for an error state, and "query: k = v" / "path parameter: k = v" lines.
std::vector<std::string> describeNavigation(const AppRouter& router, std::string_view location, const RouteExtra& extra = {});
std::vector<std::string> describeResolution(const NavigationResolution& resolution);

}  // namespace quorvel::router
