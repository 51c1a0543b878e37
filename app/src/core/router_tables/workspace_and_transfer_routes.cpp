#include "core/router_tables/app_route_table.h"

#include "core/links/app_link_navigation.h"
#include "core/router/route_extra_readers.h"
#include "core/router/router_screens.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/route_extra_objects.h"
#include "core/router_tables/screen_parameter_text.h"
#include "core/text/external_request.h"

namespace quorvel::router {
namespace {

using namespace tables;
namespace text = parameter_text;

const RouteOptions kShell{.shell = Shell::restoring};

// The query parameter "draft", else "q".
std::optional<std::string> draftElseQ(const RouteState& state) {
    if (auto draft = queryParameter(state, "draft")) {
        return draft;
    }
    return queryParameter(state, "q");
}

ScreenSpec desktopAssistantScreen(const RouteState& state) {
    const auto request = state.extra.as<extras::OvessaRunRequest>();
    return screen("DesktopAssistantScreen", {{"request", request ? request->text : std::string()},
                                             {"preparedMessage", text::text(draftElseQ(state))}});
}

std::optional<std::string> ovessaRedirect(const RouteState& state) {
    const auto q = queryParameter(state, "q");
    const auto draft = queryParameter(state, "draft");
    return links::AppLinkNavigation::ovessaLinkLocation(q ? std::optional<std::string_view>(*q) : std::nullopt,
                                                        draft ? std::optional<std::string_view>(*draft) : std::nullopt);
}

ScreenSpec corpusChatScreen(const RouteState& state) {
    const bool isDocument = state.extra.as<extras::Document>() != nullptr;
    const auto ask = state.extra.as<extras::CorpusChatAsk>();
    const auto draft = draftElseQ(state);
    const auto prepared =
        ::quorvel::text::cleanExternalRequest(draft ? std::optional<std::string_view>(*draft) : std::nullopt);
    ScreenSpec spec = screen("CorpusChatScreen",
                             {{"document", isDocument ? text::typedObject("Document") : std::string(kNoValue)},
                              {"focusedFile", text::viewerSource(focusedFileFrom(state))},
                              {"question", text::text(ask ? std::optional<std::string>(ask->question) : std::nullopt)},
                              {"preparedMessage", text::text(prepared)},
                              {"openComposer", text::flag(queryParameter(state, "compose") == "1")}});
    spec.object = state.extra;
    return spec;
}

ScreenSpec ocrConfidenceReviewScreen(const RouteState& state) {
    std::vector<std::string> pageImagePaths;
    if (const auto request = state.extra.as<extras::OcrReviewRequest>()) {
        pageImagePaths = request->pageImagePaths;
    } else if (!state.extra.as<extras::OcrConfidenceResult>()) {
        return errorRedirectScreen();
    }
    ScreenSpec spec = screen("OcrConfidenceReviewScreen", {{"result", text::typedObject("OcrConfidenceResult")},
                                                           {"pageImagePaths", text::textList(pageImagePaths)}});
    spec.object = state.extra;
    return spec;
}

}  // namespace

std::vector<RouteDef> workspaceAndTransferRoutes() {
    std::vector<RouteDef> routes;
    routes.push_back(screenRoute("/tools/tabulon", "tabulon", "TabulonScreen", {"tabulonScreenLib"}));
    routes.push_back(screenRoute("/tools/tabulon/bases", "tabulonBases", "BasesScreen", {"basesScreenLib"}));
    routes.push_back(
        route("/tools/tabulon/bases/:baseId", "tabulonBase", {"baseScreenLib"}, [](const RouteState& state) {
            return screen("BaseScreen", {{"baseId", pathParameterOrEmpty(state, "baseId")}});
        }));
    routes.push_back(redirectRoute("/tools/legal-agent", "legalAgentLegacy", "/tools/agents/legal"));
    routes.push_back(redirectRoute("/tools/news-intelligence", "newsIntelligenceLegacy", "/tools/tabulon"));
    routes.push_back(route("/workspaces", "workspaces", {"workspaceHubScreenLib"}, [](const RouteState&) {
        return screen("WorkspaceHubScreen", {{"workspaceId", std::string(kNoValue)}});
    }));
    routes.push_back(requiredParameterRoute("/workspaces/:id", "workspaceDetail", "workspaceHubScreenLib",
                                            "WorkspaceHubScreen", "id", "workspaceId"));
    routes.push_back(
        route("/tools/whiteboard", "whiteboards", {"whiteboardGalleryScreenLib"}, [](const RouteState& state) {
            return screen("WhiteboardGalleryScreen",
                          {{"importDocumentId", text::text(queryParameter(state, "import"))}});
        }));
    routes.push_back(requiredParameterRoute("/tools/whiteboard/:boardId", "whiteboardBoard",
                                            "whiteboardEditorScreenLib", "WhiteboardEditorScreen", "boardId",
                                            "boardId"));
    routes.push_back(screenRoute("/tools/daubly", "daubly", "DaublyGalleryScreen", {"daublyGalleryScreenLib"}));
    routes.push_back(requiredParameterRoute("/tools/daubly/:canvasId", "daublyCanvas", "daublyEditorScreenLib",
                                            "DaublyEditorScreen", "canvasId", "canvasId"));
    routes.push_back(
        screenRoute("/tools/stellaro", "stellaro", "StellaroDashboardScreen", {"stellaroDashboardScreenLib"}));
    routes.push_back(screenRoute("/tools/doc-wallet", "docWallet", "DocWalletScreen", {"docWalletScreenLib"}));
    routes.push_back(screenRoute("/tools/document-packs", "documentPacks", "DocumentPackBuilderScreen",
                                 {"documentPackBuilderScreenLib"}));
    routes.push_back(screenRoute("/tools/recallis", "agentMemory", "AgentMemoryScreen", {"agentMemoryScreenLib"}));
    routes.push_back(route("/assistant", "assistant", {"desktopAssistantScreenLib"}, desktopAssistantScreen));
    RouteDef ovessa;
    ovessa.path = "/ovessa";
    ovessa.name = "ovessaLink";
    ovessa.redirect = ovessaRedirect;
    routes.push_back(std::move(ovessa));
    routes.push_back(screenRoute("/tools/reminders", "reminders", "RemindersScreen", {"remindersScreenLib"}));
    routes.push_back(screenRoute("/tools/pebblink", "pebblink", "PebblinkHubScreen", {"pebblinkHubScreenLib"}));
    routes.push_back(
        screenRoute("/tools/pebblink/radar", "pebblinkRadar", "PebblinkRadarScreen", {"pebblinkRadarScreenLib"}));
    routes.push_back(screenRoute("/tools/pebblink/receive", "pebblinkReceive", "PebblinkReceiveScreen",
                                 {"pebblinkReceiveScreenLib"}));
    routes.push_back(screenRoute("/tools/pebblink/qr", "pebblinkQr", "PebblinkQRScreen", {"pebblinkQrScreenLib"}));
    routes.push_back(screenRoute("/tools/workflows", "workflows", "WorkflowsScreen", {"workflowsScreenLib"}));
    routes.push_back(typedExtraRoute("/tools/workflows/builder", "workflowBuilder", "workflowBuilderScreenLib",
                                     "WorkflowBuilderScreen", "workflow"));
    routes.push_back(
        screenRoute("/tools/workflows/drafts", "workflowDrafts", "WorkflowDraftsScreen", {"workflowDraftsScreenLib"}));
    routes.push_back(screenRoute("/tools/workflows/business-context", "workflowBusinessContext",
                                 "BusinessContextScreen", {"businessContextScreenLib"}));
    routes.push_back(screenRoute("/tools/workflows/marketplace", "workflowMarketplace", "WorkflowMarketplaceScreen",
                                 {"workflowMarketplaceScreenLib"}));
    routes.push_back(route(
        "/tools/workflows/metrics/:id", "workflowMetrics", {"workflowMetricsScreenLib"}, [](const RouteState& state) {
            return screen("WorkflowMetricsScreen", {{"workflowId", pathParameterOrEmpty(state, "id")}});
        }));
    routes.push_back(route("/tools/pebblink/connection-mode", "pebblinkConnectionMode",
                           {"pebblinkConnectionModeScreenLib"}, [](const RouteState& state) {
                               const nlohmann::json& extra = state.extra.plainValue();
                               const bool isSender = extra.is_boolean() ? extra.get<bool>() : true;
                               return screen("PebblinkConnectionModeScreen", {{"isSender", text::flag(isSender)}});
                           }));
    routes.push_back(route("/tools/corpus-chat", "corpusChat", {"corpusChatScreenLib"}, corpusChatScreen));
    routes.push_back(route("/ocr-confidence-review", "ocrConfidenceReview", {}, ocrConfidenceReviewScreen));
    routes.push_back(
        route("/approval-workflow/:id", "approvalWorkflow", {"approvalWorkflowScreenLib"}, [](const RouteState& state) {
            const nlohmann::json& extra = extraMap(state.extra);
            return screen("ApprovalWorkflowScreen",
                          {{"documentId", pathParameterOrEmpty(state, "id")},
                           {"documentName", extraText(extra, "documentName").value_or("Document")},
                           {"currentUserId", extraText(extra, "currentUserId").value_or("")}});
        }));
    routes.push_back(
        route("/version-history/:id", "versionHistory", {"versionHistoryScreenLib"}, [](const RouteState& state) {
            return screen("VersionHistoryScreen",
                          {{"documentId", pathParameterOrEmpty(state, "id")},
                           {"documentName", extraText(extraMap(state.extra), "documentName").value_or("Document")}});
        }));
    routes.push_back(screenRoute("/tools/reelwick", "reelwick", "ReelwickHubScreen", {"reelwickHubScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/reelwick/photo", "reelwickPhoto", "ReelwickPhotoScreen",
                                 {"reelwickPhotoScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/reelwick/video", "reelwickVideo", "ReelwickVideoScreen",
                                 {"reelwickVideoScreenLib"}, kShell));
    routes.push_back(route(
        "/tools/reelwick/studio", "reelwickStudio", {"reelwickStudioScreenLib"},
        [](const RouteState& state) {
            ScreenSpec spec = screen("StudioScreen", {{"launch", text::object(state.extra)}});
            spec.object = state.extra;
            return spec;
        },
        kShell));
    routes.push_back(screenRoute("/tools/reelwick/collage", "reelwickCollage", "ReelwickCollageScreen",
                                 {"reelwickCollageScreenLib"}, kShell));
    routes.push_back(
        route("/v/:shareId", "reelwickShare", {"reelwickShareViewerScreenLib"}, [](const RouteState& state) {
            return screen("ReelwickShareViewerScreen", {{"shareId", pathParameterOrEmpty(state, "shareId")}});
        }));
    routes.push_back(
        screenRoute("/transfers", "transfers", "TransferDashboardScreen", {"transferDashboardScreenLib"}, kShell));
    routes.push_back(route(
        "/transfers/:transferId", "transferDetail", {"transferDetailScreenLib"},
        [](const RouteState& state) {
            return screen("TransferDetailScreen", {{"transferId", pathParameterOrEmpty(state, "transferId")}});
        },
        kShell));
    routes.push_back(
        route("/transfers/import/:slug", "transferImport", {"transferImportScreenLib"}, [](const RouteState& state) {
            return screen("TransferImportScreen", {{"slug", pathParameterOrEmpty(state, "slug")},
                                                   {"target", text::text(queryParameter(state, "target"))}});
        }));
    routes.push_back(
        screenRoute("/tools/carrowel", "carrowel", "CarrowelToolScreen", {"carrowelToolScreenLib"}, kShell));
    routes.push_back(route(
        "/tools/request-files", "requestFiles", {"carrowelToolScreenLib"},
        [](const RouteState&) { return requestFilesToolScreen(); }, kShell));
    return routes;
}

}  // namespace quorvel::router
