#pragma once

// The application's route table: the legacy tool aliases, then every screen route in
// registration order. The first route whose pattern matches a location wins, so the order of
// each list matters ("/quotes/new" before "/quotes/:id", "/linkery/edit" before
// "/linkery/:username", …). Child routes are listed with their full path right after their
// parent, in the order their parent registers them.
//
// Screen inputs are written as texts (see screen_parameter_text.h); wrappers, outside in, are the
// deferred libraries ("deferred:<lib>", then "documentFonts"), the restoring shell and the
// route-ready mark. A builder whose required input is missing returns the error redirect screen
// without a location.

#include <string_view>
#include <vector>

#include "core/router/route_types.h"
#include "core/router/router_screens.h"

namespace quorvel::router {

// "WorkspaceShell:<place>": the workspace page frame around a screen, open on that place.
inline constexpr std::string_view kWorkspaceShellWrapperPrefix = "WorkspaceShell:";

// What the tables take from other areas.
struct RouteTableDependencies {
    // The destination of "/not-on-this-device?place=<id>"; unset or none: the page-not-found view.
    UnavailableDestinationLookup destinationLookup;
    // Catalog texts of the unavailable page.
    RouterTexts texts = RouterTexts::english();
};

// Start, sign-in, quotes, scheduling, dashboard and workspace (20 routes).
std::vector<RouteDef> startRoutes();
// Scanning, measuring, e-mail connect, booking schedule and design studio (29 routes).
std::vector<RouteDef> captureAndStudioRoutes();
// Agents, library, viewers, AI and PDF tools (34 routes).
std::vector<RouteDef> documentAndViewerRoutes(const RouteTableDependencies& dependencies = {});
// Photo, business cards, PDF forms, conversion, CV, jobs and finance desk (42 routes).
std::vector<RouteDef> businessToolRoutes();
// Receipts, contracts, link pages, settings, vault and signatures (34 routes).
std::vector<RouteDef> billingAndSignatureRoutes();
// Organisation, drive, sharing, inbox, help, device bridge and presentations (37 routes).
std::vector<RouteDef> organizationAndSharingRoutes();
// Databases, workspaces, boards, assistants, peer transfer, workflows, video and transfers (44 routes).
std::vector<RouteDef> workspaceAndTransferRoutes();

// The legacy aliases, then the tables above in that order.
std::vector<RouteDef> appRouteTable(const RouteTableDependencies& dependencies = {});

}  // namespace quorvel::router
