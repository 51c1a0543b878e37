#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include "core/router_tables/route_extra_objects.h"
#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;
using nlohmann::json;

class OrganizationAndSharingRoutesTest : public RouteTableFixture {};

TEST_F(OrganizationAndSharingRoutesTest, EveryRowInRegistrationOrder) {
    const std::vector<RouteRow> rows = {
        {"/invite/:orgId/:memberId",
         "publicOrganizationInvite",
         "PublicOrganizationInviteEntryScreen",
         lib("publicOrganizationInviteEntryScreenLib"),
         {{"orgId", "o1"}, {"memberId", "m1"}},
         "/invite/o1/m1"},
        {"/drive", "myDrive", "MyDriveScreen", lib("myDriveScreenLib")},
        {"/tools/drive",
         "driveBrowser",
         "DriveBrowserScreen",
         lib("driveBrowserScreenLib"),
         {{"backendSettled", "firebaseSettled"}}},
        {"/tools/organization",
         "organization",
         "OrganizationScreen",
         lib("organizationScreenLib"),
         {{"orgId", "o2"}, {"memberId", kNone}},
         "/tools/organization?orgId=o2"},
        {"/tools/document-audit",
         "documentAccessAudit",
         "DocumentAccessAuditScreen",
         lib("documentAccessAuditScreenLib"),
         {{"documentId", kNone}, {"orgId", kNone}}},
        {"/shared-with-me", "sharedWithMe", "SharedWithMeScreen", lib("sharedWithMeScreenLib")},
        {"/share/:id",
         "publicShare",
         "PublicShareScreen",
         lib("publicShareScreenLib"),
         {{"shareId", "sh1"}},
         "/share/sh1"},
        {"/d/:id",
         "documentPublicViewer",
         "PublicDocumentViewerScreen",
         libFonts("publicDocumentViewerScreenLib"),
         {{"shareId", "d1"}},
         "/d/d1"},
        {"/inbox", "inbox", "InboxScreen", lib("inboxScreenLib")},
        {"/universal-inbox", "universalInbox", "UniversalInboxScreen", lib("universalInboxScreenLib")},
        {"/conversations", "conversations", "ConversationsScreen", lib("conversationsScreenLib")},
        {"/inbox/chat", "inboxChat", "ConversationsScreen", lib({"conversationsScreenLib", "inboxChatScreenLib"})},
        {"/tools/bulk-export", "bulkExport", "BulkExportScreen", lib("bulkExportScreenLib")},
        {"/about", "about", "AboutScreen", lib("aboutScreenLib")},
        {"/contact", "contact", "ContactScreen", lib("contactScreenLib")},
        {"/careers", "careers", "CareersScreen", lib("careersScreenNewLib")},
        {"/careers/:jobId", "jobDetail", "JobDetailScreen", {}, {{"jobId", "j9"}}, "/careers/j9"},
        {"/privacy", "privacy", "PrivacyPolicyScreen", lib("privacyPolicyScreenLib")},
        {"/terms", "terms", "TermsOfServiceScreen", lib("termsOfServiceScreenLib")},
        {"/help", "help", "HelpScreen", lib("helpScreenLib"), {{"topic", "sync"}}, "/help?topic=sync"},
        {"/cookies", "cookies", "CookiePolicyScreen"},
        {"/help/report-bug", "bugReport", "BugReportScreen", lib("bugReportScreenLib")},
        {"/help/my-bug-reports", "myBugReports", "MyBugReportsScreen", lib("myBugReportsScreenLib")},
        {"/tools/bridge", "bridge", "BridgeHubScreen", lib("bridgeHubScreenLib"), {{"filePaths", "[]"}}},
        {"/tools/bridge/print-preview",
         "printPreview",
         "PrintPreviewScreen",
         lib("printPreviewScreenLib"),
         {{"filePaths", "[]"}}},
        {"/tools/bridge/drop-scan", "dropScan", "DropScanScreen", lib("dropScanScreenLib"), {{"filePaths", "[]"}}},
        {"/tools/bridge/fax-send", "faxSend", "FaxSendScreen", lib("faxSendScreenLib"), {}, "", "/tools/bridge"},
        {"/tools/code-scan", "codeScan", "CodeScanScreen", lib("codeScanScreenLib"), {{"batchMode", "false"}}},
        {"/tools/batch-scan", "batchScan", "CodeScanScreen", lib("codeScanScreenLib"), {{"batchMode", "true"}}},
        {"/tools/qr-generator", "qrGenerator", "QrGeneratorScreenV2", lib("qrGeneratorScreenV2Lib")},
        {"/tools/presentations", "presentations", "PresentationListScreen", lib("presentationListScreenLib")},
        {"/tools/presentations/templates", "presentationTemplates", "TemplateGalleryScreen",
         libShell("templateGalleryScreenLib")},
        {"/tools/presentation-editor", "presentationEditor", "ErrorRedirectScreen",
         libFonts("presentationEditorScreenLib")},
        {"/tools/template-gallery", "templateGallery", "StudioTemplatesScreen", libShell("studioTemplatesScreenLib")},
        {"/p/:id",
         "presentationPublicViewer",
         "PresentationViewerScreen",
         libFonts("presentationViewerScreenLib"),
         {{"presentationId", "p1"}},
         "/p/p1"},
        {"/tools/pdf-annotate", "pdfAnnotate", "ErrorRedirectScreen", lib("pdfAnnotationScreenLib")},
        {"/tools/translate-pdf", "translatePdf", "TranslatePdfScreen", lib("translatePdfScreenLib")},
    };
    expectTable(organizationAndSharingRoutes(), rows);
}

TEST_F(OrganizationAndSharingRoutesTest, InboxChatNeedsIdAndUserName) {
    struct Case {
        const char* name;
        json extra;
        const char* screen;
    };
    const std::vector<Case> cases = {
        {"no extra", nullptr, "ConversationsScreen"},
        {"no user name", {{"otherUserId", "u1"}}, "ConversationsScreen"},
        {"empty id", {{"otherUserId", ""}, {"otherUsername", "ann"}}, "ConversationsScreen"},
        {"id of another kind", {{"otherUserId", 5}, {"otherUsername", "ann"}}, "ConversationsScreen"},
        {"both", {{"otherUserId", "u1"}, {"otherUsername", "ann"}}, "InboxChatScreen"},
    };
    for (const Case& c : cases) {
        const ScreenSpec spec = screenAt("/inbox/chat", plainExtra(c.extra));
        EXPECT_EQ(spec.screen, c.screen) << c.name;
        // Both libraries are loaded before either screen is built.
        EXPECT_EQ(spec.wrappers, lib({"conversationsScreenLib", "inboxChatScreenLib"})) << c.name;
    }
    EXPECT_EQ(screenAt("/inbox/chat",
                       plainExtra({{"otherUserId", "u1"}, {"otherUsername", "ann"}, {"otherDisplayName", "Ann Lee"}}))
                  .parameters,
              (Parameters{{"otherUserId", "u1"},
                          {"otherUsername", "ann"},
                          {"otherDisplayName", "Ann Lee"},
                          {"otherAvatarUrl", kNone}}));
}

TEST_F(OrganizationAndSharingRoutesTest, PresentationEditorNeedsAPresentation) {
    using extras::PresentationEditorLaunchData;
    using extras::PresentationModel;
    const auto deck = std::make_shared<const PresentationModel>(PresentationModel{"deck-1", "Q3"});

    const ScreenSpec fromLaunch =
        screenAt("/tools/presentation-editor",
                 RouteExtra::object(std::make_shared<const PresentationEditorLaunchData>(
                     PresentationEditorLaunchData{deck, ByteBuffer{1, 2, 3, 4}, std::string("baseline-1")})));
    EXPECT_EQ(fromLaunch.screen, "PresentationEditorScreen");
    EXPECT_EQ(fromLaunch.parameters, (Parameters{{"presentation", "object:PresentationModel"},
                                                 {"pptxBytes", "bytes:4"},
                                                 {"importBaseline", "baseline-1"}}));

    const ScreenSpec alone = screenAt("/tools/presentation-editor", RouteExtra::object(deck));
    EXPECT_EQ(
        alone.parameters,
        (Parameters{{"presentation", "object:PresentationModel"}, {"pptxBytes", kNone}, {"importBaseline", kNone}}));

    const auto emptyLaunch = std::make_shared<const PresentationEditorLaunchData>();
    EXPECT_EQ(screenAt("/tools/presentation-editor", RouteExtra::object(emptyLaunch)).screen, "ErrorRedirectScreen");
    EXPECT_EQ(screenAt("/tools/presentation-editor", plainExtra({{"id", "deck-1"}})).screen, "ErrorRedirectScreen");
}

TEST_F(OrganizationAndSharingRoutesTest, PdfAnnotateNeedsValidBytes) {
    const ScreenSpec opened = screenAt(
        "/tools/pdf-annotate",
        plainExtra({{"pdfBytes", json::array({0, 128, 255})}, {"fileName", "a.pdf"}, {"openStampPicker", true}}));
    EXPECT_EQ(opened.screen, "PdfAnnotationScreen");
    EXPECT_EQ(opened.parameters, (Parameters{{"pdfBytes", "bytes:3"},
                                             {"fileName", "a.pdf"},
                                             {"sourcePath", kNone},
                                             {"saveDestination", kNone},
                                             {"openStampPicker", "true"}}));
    EXPECT_EQ(screenAt("/tools/pdf-annotate", plainExtra({{"pdfBytes", json::array({1, 300})}})).screen,
              "ErrorRedirectScreen");
    EXPECT_EQ(parameterOf(screenAt("/tools/pdf-annotate",
                                   plainExtra({{"pdfBytes", json::array()}, {"openStampPicker", "true"}})),
                          "openStampPicker"),
              "false");
}

TEST_F(OrganizationAndSharingRoutesTest, CodeScanModes) {
    EXPECT_EQ(parameterOf(screenAt("/tools/code-scan", plainExtra({{"batchMode", true}})), "batchMode"), "true");
    EXPECT_EQ(parameterOf(screenAt("/tools/code-scan", plainExtra({{"batchMode", "yes"}})), "batchMode"), "false");
    EXPECT_EQ(parameterOf(screenAt("/tools/batch-scan", plainExtra({{"batchMode", false}})), "batchMode"), "true");
}

TEST_F(OrganizationAndSharingRoutesTest, BridgePagesTakeTheFilePaths) {
    const RouteExtra extra = plainExtra({{"filePaths", json::array({"/a.pdf", 1, "/b.pdf"})}});
    for (const char* location : {"/tools/bridge", "/tools/bridge/print-preview", "/tools/bridge/drop-scan"}) {
        EXPECT_EQ(parameterOf(screenAt(location, extra), "filePaths"), R"(["/a.pdf","/b.pdf"])") << location;
    }
    // The fax page lands on the bridge hub without file paths.
    const NavigationResolution fax = open("/tools/bridge/fax-send", extra);
    EXPECT_EQ(fax.state.name, "bridge");
    EXPECT_EQ(fax.chain, (std::vector<std::string>{"/tools/bridge/fax-send", "/tools/bridge"}));
}

TEST_F(OrganizationAndSharingRoutesTest, InvitationNeedsBothSegments) {
    EXPECT_EQ(open("/invite/o1").state.name, "");
    EXPECT_TRUE(open("/invite/o1").isError());
    EXPECT_EQ(open("/invite/o1/m1/extra").state.name, "");
}

TEST_F(OrganizationAndSharingRoutesTest, PagesBuiltWithoutALibrary) {
    EXPECT_TRUE(screenAt("/careers/j1").wrappers.empty());
    EXPECT_TRUE(screenAt("/cookies").wrappers.empty());
}

}  // namespace
}  // namespace quorvel::router
