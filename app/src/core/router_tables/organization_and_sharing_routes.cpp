#include "core/router_tables/app_route_table.h"

#include "core/router/route_extra_readers.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/route_extra_objects.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router {
namespace {

using namespace tables;
namespace text = parameter_text;

// The chat with one person needs both their id and user name; without them, the list of conversations.
ScreenSpec inboxChatScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const std::string otherUserId = extraText(extra, "otherUserId").value_or("");
    const std::string otherUsername = extraText(extra, "otherUsername").value_or("");
    if (otherUserId.empty() || otherUsername.empty()) {
        return screen("ConversationsScreen");
    }
    return screen("InboxChatScreen", {{"otherUserId", otherUserId},
                                      {"otherUsername", otherUsername},
                                      {"otherDisplayName", extraTextValue(extra, "otherDisplayName")},
                                      {"otherAvatarUrl", extraTextValue(extra, "otherAvatarUrl")}});
}

RouteBuilder filePathsScreen(std::string_view screenName) {
    return [screenName](const RouteState& state) {
        return screen(
            screenName,
            {{"filePaths", text::textList(stringListFromExtra(extraEntry(extraMap(state.extra), "filePaths")))}});
    };
}

// The presentation comes from the importer's launch data, else from a presentation handed over
// alone; without one the editor cannot open.
ScreenSpec presentationEditorScreen(const RouteState& state) {
    std::shared_ptr<const extras::PresentationModel> presentation;
    const auto launch = state.extra.as<extras::PresentationEditorLaunchData>();
    if (launch) {
        presentation = launch->presentation;
    }
    if (!presentation) {
        presentation = state.extra.as<extras::PresentationModel>();
    }
    if (!presentation) {
        return errorRedirectScreen();
    }
    std::string pptxBytes(kNoValue);
    std::string importBaseline(kNoValue);
    if (launch) {
        pptxBytes = text::bytes(launch->pptxBytes);
        importBaseline = text::text(launch->importBaseline);
    }
    ScreenSpec spec = screen("PresentationEditorScreen", {{"presentation", text::typedObject("PresentationModel")},
                                                          {"pptxBytes", pptxBytes},
                                                          {"importBaseline", importBaseline}});
    spec.object = state.extra;
    return spec;
}

ScreenSpec pdfAnnotationScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const auto bytes = routeExtraBytes(extraEntry(extra, "pdfBytes"));
    if (!bytes) {
        return errorRedirectScreen();
    }
    return screen("PdfAnnotationScreen",
                  {{"pdfBytes", text::bytes(bytes)},
                   {"fileName", extraTextValue(extra, "fileName")},
                   {"sourcePath", extraTextValue(extra, "sourcePath")},
                   {"saveDestination", text::entry(extra, "saveDestination")},
                   {"openStampPicker", text::flag(extraBool(extra, "openStampPicker") == true)}});
}

}  // namespace

std::vector<RouteDef> organizationAndSharingRoutes() {
    std::vector<RouteDef> routes;
    routes.push_back(route("/invite/:orgId/:memberId", "publicOrganizationInvite",
                           {"publicOrganizationInviteEntryScreenLib"}, [](const RouteState& state) {
                               return screen("PublicOrganizationInviteEntryScreen",
                                             {{"orgId", pathParameterOrEmpty(state, "orgId")},
                                              {"memberId", pathParameterOrEmpty(state, "memberId")}});
                           }));
    routes.push_back(screenRoute("/drive", "myDrive", "MyDriveScreen", {"myDriveScreenLib"}));
    routes.push_back(route("/tools/drive", "driveBrowser", {"driveBrowserScreenLib"}, [](const RouteState&) {
        // The drive waits for the cloud backend's one-shot start-up outcome signal.
        return screen("DriveBrowserScreen", {{"backendSettled", "firebaseSettled"}});
    }));
    routes.push_back(
        route("/tools/organization", "organization", {"organizationScreenLib"}, [](const RouteState& state) {
            return screen("OrganizationScreen", {{"orgId", text::text(queryParameter(state, "orgId"))},
                                                 {"memberId", text::text(queryParameter(state, "memberId"))}});
        }));
    routes.push_back(route(
        "/tools/document-audit", "documentAccessAudit", {"documentAccessAuditScreenLib"}, [](const RouteState& state) {
            return screen("DocumentAccessAuditScreen", {{"documentId", text::text(queryParameter(state, "documentId"))},
                                                        {"orgId", text::text(queryParameter(state, "orgId"))}});
        }));
    routes.push_back(screenRoute("/shared-with-me", "sharedWithMe", "SharedWithMeScreen", {"sharedWithMeScreenLib"}));
    routes.push_back(requiredParameterRoute("/share/:id", "publicShare", "publicShareScreenLib", "PublicShareScreen",
                                            "id", "shareId"));
    routes.push_back(
        route("/d/:id", "documentPublicViewer", {"publicDocumentViewerScreenLib"},
              [](const RouteState& state) {
                  const auto id = requiredPathParameter(state, "id");
                  return id ? screen("PublicDocumentViewerScreen", {{"shareId", *id}}) : errorRedirectScreen();
              },
              {.documentFonts = true}));
    routes.push_back(screenRoute("/inbox", "inbox", "InboxScreen", {"inboxScreenLib"}));
    routes.push_back(
        screenRoute("/universal-inbox", "universalInbox", "UniversalInboxScreen", {"universalInboxScreenLib"}));
    routes.push_back(screenRoute("/conversations", "conversations", "ConversationsScreen", {"conversationsScreenLib"}));
    routes.push_back(
        route("/inbox/chat", "inboxChat", {"conversationsScreenLib", "inboxChatScreenLib"}, inboxChatScreen));
    routes.push_back(screenRoute("/tools/bulk-export", "bulkExport", "BulkExportScreen", {"bulkExportScreenLib"}));
    routes.push_back(screenRoute("/about", "about", "AboutScreen", {"aboutScreenLib"}));
    routes.push_back(screenRoute("/contact", "contact", "ContactScreen", {"contactScreenLib"}));
    routes.push_back(screenRoute("/careers", "careers", "CareersScreen", {"careersScreenNewLib"}));
    routes.push_back(route("/careers/:jobId", "jobDetail", {}, [](const RouteState& state) {
        return screen("JobDetailScreen", {{"jobId", pathParameterOrEmpty(state, "jobId")}});
    }));
    routes.push_back(screenRoute("/privacy", "privacy", "PrivacyPolicyScreen", {"privacyPolicyScreenLib"}));
    routes.push_back(screenRoute("/terms", "terms", "TermsOfServiceScreen", {"termsOfServiceScreenLib"}));
    routes.push_back(route("/help", "help", {"helpScreenLib"}, [](const RouteState& state) {
        return screen("HelpScreen", {{"topic", text::text(queryParameter(state, "topic"))}});
    }));
    routes.push_back(screenRoute("/cookies", "cookies", "CookiePolicyScreen", {}));
    routes.push_back(screenRoute("/help/report-bug", "bugReport", "BugReportScreen", {"bugReportScreenLib"}));
    routes.push_back(
        screenRoute("/help/my-bug-reports", "myBugReports", "MyBugReportsScreen", {"myBugReportsScreenLib"}));
    routes.push_back(route("/tools/bridge", "bridge", {"bridgeHubScreenLib"}, filePathsScreen("BridgeHubScreen")));
    routes.push_back(route("/tools/bridge/print-preview", "printPreview", {"printPreviewScreenLib"},
                           filePathsScreen("PrintPreviewScreen")));
    routes.push_back(
        route("/tools/bridge/drop-scan", "dropScan", {"dropScanScreenLib"}, filePathsScreen("DropScanScreen")));
    // The route's own redirect always answers the bridge hub, so its screen is never built.
    routes.push_back(screenRoute("/tools/bridge/fax-send", "faxSend", "FaxSendScreen", {"faxSendScreenLib"},
                                 {.redirect = alwaysTo("/tools/bridge")}));
    routes.push_back(route("/tools/code-scan", "codeScan", {"codeScanScreenLib"}, [](const RouteState& state) {
        return screen("CodeScanScreen",
                      {{"batchMode", text::flag(extraBool(extraMap(state.extra), "batchMode").value_or(false))}});
    }));
    routes.push_back(route("/tools/batch-scan", "batchScan", {"codeScanScreenLib"}, [](const RouteState&) {
        return screen("CodeScanScreen", {{"batchMode", text::flag(true)}});
    }));
    routes.push_back(
        screenRoute("/tools/qr-generator", "qrGenerator", "QrGeneratorScreenV2", {"qrGeneratorScreenV2Lib"}));
    routes.push_back(
        screenRoute("/tools/presentations", "presentations", "PresentationListScreen", {"presentationListScreenLib"}));
    routes.push_back(screenRoute("/tools/presentations/templates", "presentationTemplates", "TemplateGalleryScreen",
                                 {"templateGalleryScreenLib"}, {.shell = Shell::restoring}));
    routes.push_back(route("/tools/presentation-editor", "presentationEditor", {"presentationEditorScreenLib"},
                           presentationEditorScreen, {.documentFonts = true}));
    routes.push_back(screenRoute("/tools/template-gallery", "templateGallery", "StudioTemplatesScreen",
                                 {"studioTemplatesScreenLib"}, {.shell = Shell::restoring}));
    routes.push_back(
        route("/p/:id", "presentationPublicViewer", {"presentationViewerScreenLib"},
              [](const RouteState& state) {
                  const auto id = requiredPathParameter(state, "id");
                  return id ? screen("PresentationViewerScreen", {{"presentationId", *id}}) : errorRedirectScreen();
              },
              {.documentFonts = true}));
    routes.push_back(route("/tools/pdf-annotate", "pdfAnnotate", {"pdfAnnotationScreenLib"}, pdfAnnotationScreen));
    routes.push_back(
        screenRoute("/tools/translate-pdf", "translatePdf", "TranslatePdfScreen", {"translatePdfScreenLib"}));
    return routes;
}

}  // namespace quorvel::router
