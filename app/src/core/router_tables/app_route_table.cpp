#include "core/router_tables/app_route_table.h"

#include <iterator>

#include "core/router_tables/legacy_tool_redirects.h"

namespace quorvel::router {

std::vector<RouteDef> appRouteTable(const RouteTableDependencies& dependencies) {
    std::vector<RouteDef> table = legacyToolRedirectRoutes();
    const auto append = [&table](std::vector<RouteDef> routes) {
        table.insert(table.end(), std::make_move_iterator(routes.begin()), std::make_move_iterator(routes.end()));
    };
    append(startRoutes());
    append(captureAndStudioRoutes());
    append(documentAndViewerRoutes(dependencies));
    append(businessToolRoutes());
    append(billingAndSignatureRoutes());
    append(organizationAndSharingRoutes());
    append(workspaceAndTransferRoutes());
    return table;
}

}  // namespace quorvel::router
