#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include "core/router_tables/route_extra_objects.h"
#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;
using nlohmann::json;

class WorkspaceAndTransferRoutesTest : public RouteTableFixture {};

const Parameters kCorpusChatDefaults = {{"document", kNone},
                                        {"focusedFile", kNone},
                                        {"question", kNone},
                                        {"preparedMessage", kNone},
                                        {"openComposer", "false"}};

TEST_F(WorkspaceAndTransferRoutesTest, EveryRowInRegistrationOrder) {
    const std::vector<RouteRow> rows = {
        {"/tools/tabulon", "tabulon", "TabulonScreen", lib("tabulonScreenLib")},
        {"/tools/tabulon/bases", "tabulonBases", "BasesScreen", lib("basesScreenLib")},
        {"/tools/tabulon/bases/:baseId",
         "tabulonBase",
         "BaseScreen",
         lib("baseScreenLib"),
         {{"baseId", "b1"}},
         "/tools/tabulon/bases/b1"},
        {.pattern = "/tools/legal-agent", .name = "legalAgentLegacy", .screen = "", .redirect = "/tools/agents/legal"},
        {.pattern = "/tools/news-intelligence",
         .name = "newsIntelligenceLegacy",
         .screen = "",
         .redirect = "/tools/tabulon"},
        {"/workspaces", "workspaces", "WorkspaceHubScreen", lib("workspaceHubScreenLib"), {{"workspaceId", kNone}}},
        {"/workspaces/:id",
         "workspaceDetail",
         "WorkspaceHubScreen",
         lib("workspaceHubScreenLib"),
         {{"workspaceId", "w1"}},
         "/workspaces/w1"},
        {"/tools/whiteboard",
         "whiteboards",
         "WhiteboardGalleryScreen",
         lib("whiteboardGalleryScreenLib"),
         {{"importDocumentId", "doc-1"}},
         "/tools/whiteboard?import=doc-1"},
        {"/tools/whiteboard/:boardId",
         "whiteboardBoard",
         "WhiteboardEditorScreen",
         lib("whiteboardEditorScreenLib"),
         {{"boardId", "my board"}},
         "/tools/whiteboard/my%20board"},
        {"/tools/daubly", "daubly", "DaublyGalleryScreen", lib("daublyGalleryScreenLib")},
        {"/tools/daubly/:canvasId",
         "daublyCanvas",
         "DaublyEditorScreen",
         lib("daublyEditorScreenLib"),
         {{"canvasId", "cv1"}},
         "/tools/daubly/cv1"},
        {"/tools/stellaro", "stellaro", "StellaroDashboardScreen", lib("stellaroDashboardScreenLib")},
        {"/tools/doc-wallet", "docWallet", "DocWalletScreen", lib("docWalletScreenLib")},
        {"/tools/document-packs", "documentPacks", "DocumentPackBuilderScreen", lib("documentPackBuilderScreenLib")},
        {"/tools/recallis", "agentMemory", "AgentMemoryScreen", lib("agentMemoryScreenLib")},
        {"/assistant",
         "assistant",
         "DesktopAssistantScreen",
         lib("desktopAssistantScreenLib"),
         {{"request", ""}, {"preparedMessage", kNone}}},
        {.pattern = "/ovessa", .name = "ovessaLink", .screen = "", .redirect = "/assistant"},
        {"/tools/reminders", "reminders", "RemindersScreen", lib("remindersScreenLib")},
        {"/tools/pebblink", "pebblink", "PebblinkHubScreen", lib("pebblinkHubScreenLib")},
        {"/tools/pebblink/radar", "pebblinkRadar", "PebblinkRadarScreen", lib("pebblinkRadarScreenLib")},
        {"/tools/pebblink/receive", "pebblinkReceive", "PebblinkReceiveScreen", lib("pebblinkReceiveScreenLib")},
        {"/tools/pebblink/qr", "pebblinkQr", "PebblinkQRScreen", lib("pebblinkQrScreenLib")},
        {"/tools/workflows", "workflows", "WorkflowsScreen", lib("workflowsScreenLib")},
        {"/tools/workflows/builder",
         "workflowBuilder",
         "WorkflowBuilderScreen",
         lib("workflowBuilderScreenLib"),
         {{"workflow", kNone}}},
        {"/tools/workflows/drafts", "workflowDrafts", "WorkflowDraftsScreen", lib("workflowDraftsScreenLib")},
        {"/tools/workflows/business-context", "workflowBusinessContext", "BusinessContextScreen",
         lib("businessContextScreenLib")},
        {"/tools/workflows/marketplace", "workflowMarketplace", "WorkflowMarketplaceScreen",
         lib("workflowMarketplaceScreenLib")},
        {"/tools/workflows/metrics/:id",
         "workflowMetrics",
         "WorkflowMetricsScreen",
         lib("workflowMetricsScreenLib"),
         {{"workflowId", "wf1"}},
         "/tools/workflows/metrics/wf1"},
        {"/tools/pebblink/connection-mode",
         "pebblinkConnectionMode",
         "PebblinkConnectionModeScreen",
         lib("pebblinkConnectionModeScreenLib"),
         {{"isSender", "true"}}},
        {"/tools/corpus-chat", "corpusChat", "CorpusChatScreen", lib("corpusChatScreenLib"), kCorpusChatDefaults},
        {"/ocr-confidence-review", "ocrConfidenceReview", "ErrorRedirectScreen"},
        {"/approval-workflow/:id",
         "approvalWorkflow",
         "ApprovalWorkflowScreen",
         lib("approvalWorkflowScreenLib"),
         {{"documentId", "d1"}, {"documentName", "Document"}, {"currentUserId", ""}},
         "/approval-workflow/d1"},
        {"/version-history/:id",
         "versionHistory",
         "VersionHistoryScreen",
         lib("versionHistoryScreenLib"),
         {{"documentId", "d2"}, {"documentName", "Document"}},
         "/version-history/d2"},
        {"/tools/reelwick", "reelwick", "ReelwickHubScreen", libShell("reelwickHubScreenLib")},
        {"/tools/reelwick/photo", "reelwickPhoto", "ReelwickPhotoScreen", libShell("reelwickPhotoScreenLib")},
        {"/tools/reelwick/video", "reelwickVideo", "ReelwickVideoScreen", libShell("reelwickVideoScreenLib")},
        {"/tools/reelwick/studio",
         "reelwickStudio",
         "StudioScreen",
         libShell("reelwickStudioScreenLib"),
         {{"launch", kNone}}},
        {"/tools/reelwick/collage", "reelwickCollage", "ReelwickCollageScreen", libShell("reelwickCollageScreenLib")},
        {"/v/:shareId",
         "reelwickShare",
         "ReelwickShareViewerScreen",
         lib("reelwickShareViewerScreenLib"),
         {{"shareId", "v1"}},
         "/v/v1"},
        {"/transfers", "transfers", "TransferDashboardScreen", libShell("transferDashboardScreenLib")},
        {"/transfers/:transferId",
         "transferDetail",
         "TransferDetailScreen",
         libShell("transferDetailScreenLib"),
         {{"transferId", "t1"}},
         "/transfers/t1"},
        {"/transfers/import/:slug",
         "transferImport",
         "TransferImportScreen",
         lib("transferImportScreenLib"),
         {{"slug", "s1"}, {"target", "drive"}},
         "/transfers/import/s1?target=drive"},
        {"/tools/carrowel", "carrowel", "CarrowelToolScreen", libShell("carrowelToolScreenLib")},
        {"/tools/request-files", "requestFiles", "RequestFilesToolScreen", libShell("carrowelToolScreenLib")},
    };
    expectTable(workspaceAndTransferRoutes(), rows);
}

TEST_F(WorkspaceAndTransferRoutesTest, LegacyRedirectsEndAtTheirTools) {
    EXPECT_EQ(open("/tools/news-intelligence").state.name, "tabulon");
    EXPECT_EQ(open("/tools/legal-agent").state.name, "legalAgent");
}

TEST_F(WorkspaceAndTransferRoutesTest, OvessaLeadsToTheAssistantWithTheCleanedRequest) {
    struct Case {
        const char* location;
        std::string prepared;
    };
    const std::vector<Case> cases = {
        {"/ovessa?q=%20summarise%20%20%20this%0A", "summarise this"},
        {"/ovessa?draft=from%20draft", "from draft"},
        {"/ovessa?q=from%20q&draft=from%20draft", "from q"},
        {"/ovessa?q=%E2%80%8B%20", kNone},
        {"/ovessa", kNone},
    };
    for (const Case& c : cases) {
        const NavigationResolution resolution = open(c.location);
        EXPECT_EQ(resolution.state.name, "assistant") << c.location;
        EXPECT_EQ(resolution.chain.size(), 2u) << chainText(resolution.chain);
        EXPECT_EQ(parameterOf(resolution.screen, "preparedMessage"), c.prepared) << c.location;
    }
    EXPECT_EQ(open("/ovessa").chain[1], "/assistant");
}

TEST_F(WorkspaceAndTransferRoutesTest, AssistantRequestAndPreparedMessage) {
    const auto request = std::make_shared<const extras::OvessaRunRequest>(extras::OvessaRunRequest{"draft a reply"});
    EXPECT_EQ(screenAt("/assistant?q=%20raw%20%20q%20", RouteExtra::object(request)).parameters,
              (Parameters{{"request", "draft a reply"}, {"preparedMessage", " raw  q "}}));
    EXPECT_EQ(screenAt("/assistant?q=q&draft=d", plainExtra({{"text", "not a request"}})).parameters,
              (Parameters{{"request", ""}, {"preparedMessage", "d"}}));
}

TEST_F(WorkspaceAndTransferRoutesTest, CorpusChatInputs) {
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat?compose=1"), "openComposer"), "true");
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat?compose=true"), "openComposer"), "false");

    const std::string longDraft(600, 'a');
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat?q=" + longDraft), "preparedMessage"), std::string(500, 'a'));
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat?q=%20%20hi%09there%20&draft="), "preparedMessage"), kNone);
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat?q=%20%20hi%09there%20"), "preparedMessage"), "hi there");

    const auto document = std::make_shared<const extras::Document>(extras::Document{"d1", "Contract"});
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat", RouteExtra::object(document)), "document"), "object:Document");
    const auto ask = std::make_shared<const extras::CorpusChatAsk>(extras::CorpusChatAsk{"What changed?"});
    EXPECT_EQ(parameterOf(screenAt("/tools/corpus-chat", RouteExtra::object(ask)), "question"), "What changed?");

    const ScreenSpec focused =
        screenAt("/tools/corpus-chat", plainExtra({{"path", "/docs/plan.pdf"}, {"name", "Plan.pdf"}}));
    const json file = json::parse(parameterOf(focused, "focusedFile"));
    EXPECT_EQ(file["name"], "Plan.pdf");
    EXPECT_EQ(file["renderMode"], "pdf");
}

TEST_F(WorkspaceAndTransferRoutesTest, OcrReviewNeedsAResult) {
    using extras::OcrConfidenceResult;
    using extras::OcrReviewRequest;
    const auto result = std::make_shared<const OcrConfidenceResult>();
    const ScreenSpec fromRequest = screenAt(
        "/ocr-confidence-review",
        RouteExtra::object(std::make_shared<const OcrReviewRequest>(OcrReviewRequest{result, {"p1.png", "p2.png"}})));
    EXPECT_EQ(fromRequest.screen, "OcrConfidenceReviewScreen");
    EXPECT_EQ(fromRequest.parameters,
              (Parameters{{"result", "object:OcrConfidenceResult"}, {"pageImagePaths", R"(["p1.png","p2.png"])"}}));
    EXPECT_TRUE(fromRequest.wrappers.empty());

    EXPECT_EQ(screenAt("/ocr-confidence-review", RouteExtra::object(result)).parameters,
              (Parameters{{"result", "object:OcrConfidenceResult"}, {"pageImagePaths", "[]"}}));
    EXPECT_EQ(screenAt("/ocr-confidence-review", plainExtra({{"result", {}}})).screen, "ErrorRedirectScreen");
}

TEST_F(WorkspaceAndTransferRoutesTest, ConnectionModeSide) {
    struct Case {
        json extra;
        const char* isSender;
    };
    for (const Case& c : std::vector<Case>{{false, "false"}, {true, "true"}, {nullptr, "true"}, {"false", "true"}}) {
        EXPECT_EQ(parameterOf(screenAt("/tools/pebblink/connection-mode", plainExtra(c.extra)), "isSender"), c.isSender)
            << c.extra;
    }
}

TEST_F(WorkspaceAndTransferRoutesTest, ApprovalAndHistoryDefaults) {
    EXPECT_EQ(
        screenAt("/approval-workflow/d1", plainExtra({{"documentName", "Lease"}, {"currentUserId", "u1"}})).parameters,
        (Parameters{{"documentId", "d1"}, {"documentName", "Lease"}, {"currentUserId", "u1"}}));
    EXPECT_EQ(parameterOf(screenAt("/version-history/d1", plainExtra({{"documentName", 4}})), "documentName"),
              "Document");
}

TEST_F(WorkspaceAndTransferRoutesTest, TypedLaunchesAreForwarded) {
    struct StudioLaunch {};
    struct Workflow {};
    EXPECT_EQ(
        parameterOf(screenAt("/tools/reelwick/studio", RouteExtra::object(std::make_shared<const StudioLaunch>())),
                    "launch"),
        "extra:object");
    EXPECT_EQ(parameterOf(screenAt("/tools/reelwick/studio", plainExtra({{"mode", "video"}})), "launch"), kNone);
    EXPECT_EQ(parameterOf(screenAt("/tools/workflows/builder", RouteExtra::object(std::make_shared<const Workflow>())),
                          "workflow"),
              "extra:object");
}

TEST_F(WorkspaceAndTransferRoutesTest, TransfersFirstMatch) {
    EXPECT_EQ(open("/transfers/import/s1").state.name, "transferImport");
    EXPECT_EQ(open("/transfers/import").state.name, "transferDetail");
    // The import page is the only transfer page outside the shell.
    EXPECT_EQ(screenAt("/transfers/import/s1").wrappers, lib("transferImportScreenLib"));
}

TEST_F(WorkspaceAndTransferRoutesTest, RequestFilesIsTheLastRoute) {
    const std::vector<RouteDef> table = appRouteTable();
    EXPECT_EQ(table.back().path, "/tools/request-files");
    EXPECT_TRUE(open("/tools/request-files/more").isError());
}

}  // namespace
}  // namespace quorvel::router
