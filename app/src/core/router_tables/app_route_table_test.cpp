#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/router/deferred_route_gate.h"
#include "core/router/route_matcher.h"
#include "core/router_tables/legacy_tool_redirects.h"
#include "core/router_tables/route_table_test_support.h"
#include "core/router_tables/screen_libraries.h"

namespace quorvel::router {
namespace {

using namespace testing;

// Each screen library and the route paths whose builders list it.
const std::map<std::string, std::set<std::string>> kLibraryRoutes = {
    {"affiliateDashboardScreenLib", {"/affiliate"}},
    {"agentMemoryScreenLib", {"/tools/recallis"}},
    {"agentMarketplaceScreenLib", {"/tools/agents/marketplace"}},
    {"agentsScreenLib", {"/tools/agents"}},
    {"aiGeneratorScreenLib", {"/tools/ai-generator"}},
    {"documentExplainerScreenLib", {"/tools/ai-document-explainer"}},
    {"formFillerScreenLib", {"/tools/form-filler"}},
    {"replyGeneratorScreenLib", {"/tools/ai-reply-generator"}},
    {"smartAnalysisScreenLib", {"/tools/smart-analysis/:id"}},
    {"translatorScreenLib", {"/tools/translator"}},
    {"zipArchiveScreenLib", {"/tools/zip"}},
    {"phoneLoginScreenLib", {"/phone-login"}},
    {"registerScreenLib", {"/register"}},
    {"bridgeHubScreenLib", {"/tools/bridge"}},
    {"dropScanScreenLib", {"/tools/bridge/drop-scan"}},
    {"faxSendScreenLib", {"/tools/bridge/fax-send"}},
    {"printPreviewScreenLib", {"/tools/bridge/print-preview"}},
    {"businessCardEditorScreenLib", {"/tools/business-card/editor"}},
    {"businessCardHubScreenLib", {"/tools/business-card"}},
    {"businessCardScannerScreenLib", {"/tools/business-card-scanner"}},
    {"receivedCardScreenLib", {"/c/:cardId", "/tools/business-card/received/:id"}},
    {"cellarineScreenLib", {"/cellarine/:id"}},
    {"codeScanScreenLib", {"/tools/code-scan", "/tools/batch-scan"}},
    {"qrGeneratorScreenV2Lib", {"/tools/qr-generator"}},
    {"approvalWorkflowScreenLib", {"/approval-workflow/:id"}},
    {"notificationSettingsScreenLib", {"/notification-settings"}},
    {"publicShareScreenLib", {"/share/:id"}},
    {"sharedWithMeScreenLib", {"/shared-with-me"}},
    {"contractEditorScreenLib", {"/tools/contract-creator", "/tools/contract/:id"}},
    {"contractPickerScreenLib", {"/tools/contracts"}},
    {"ndaEditorScreenLib", {"/tools/nda-creator"}},
    {"freelanceEditorScreenLib", {"/tools/freelance-creator"}},
    {"rentalEditorScreenLib", {"/tools/rental-creator"}},
    {"convertHubScreenLib", {"/tools/conversion"}},
    {"convertWorkflowScreenLib", {"/tools/conversion/:conversionId"}},
    {"corpusChatScreenLib", {"/tools/corpus-chat"}},
    {"coverLetterEditorScreenLib", {"/tools/cover-letter", "/tools/cover-letter/:id"}},
    {"atsOptimizerScreenLib", {"/tools/ats-optimizer"}},
    {"cvEditorScreenLib", {"/tools/cv/new", "/tools/cv/:id"}},
    {"cvImportScreenLib", {"/tools/cv/import"}},
    {"cvListScreenLib", {"/tools/cv-builder"}},
    {"cvPublicScreenLib", {"/cv-public/:slug"}},
    {"linkedinImportScreenLib", {"/tools/linkedin-import"}},
    {"daublyEditorScreenLib", {"/tools/daubly/:canvasId"}},
    {"daublyGalleryScreenLib", {"/tools/daubly"}},
    {"designContentCalendarScreenLib", {"/tools/studio/content-calendar"}},
    {"designPrintOrdersScreenLib", {"/tools/studio/print-orders"}},
    {"designStudioHomeScreenLib",
     {"/tools/studio/design", "/tools/studio/design/file/:documentId", "/tools/studio/design/:designId"}},
    {"documentPackBuilderScreenLib", {"/tools/document-packs"}},
    {"packSubmissionUploadScreenLib", {"/submit/:token"}},
    {"templatesGalleryLib", {"/workspace/templates"}},
    {"docTextEditorScreenLib", {"/doc-text-editor"}},
    {"documentAccessAuditScreenLib", {"/tools/document-audit"}},
    {"documentDetailScreenLib", {"/document/:id"}},
    {"documentsScreenLib", {"/documents"}},
    {"officeViewerScreenLib", {"/office-viewer"}},
    {"publicDocumentViewerScreenLib", {"/d/:id"}},
    {"searchScreenLib", {"/search"}},
    {"trashScreenLib", {"/trash"}},
    {"versionHistoryScreenLib", {"/version-history/:id"}},
    {"driveBrowserScreenLib", {"/tools/drive"}},
    {"myDriveScreenLib", {"/drive"}},
    {"emailComposeScreenLib", {"/tools/email-connect/compose"}},
    {"emailConnectScreenLib", {"/tools/email-connect"}},
    {"emailImportScreenLib", {"/tools/email-connect/import"}},
    {"emailMessageScreenLib", {"/tools/email-connect/message"}},
    {"emailTemplatesScreenLib", {"/tools/email-connect/templates"}},
    {"explorerScreenLib", {"/explorer"}},
    {"folderAccessScreenLib", {"/explorer/access"}},
    {"bulkExportScreenLib", {"/tools/bulk-export"}},
    {"helpScreenLib", {"/help"}},
    {"idPhotoMakerScreenLib", {"/tools/id-photo-maker"}},
    {"imageEditorScreenLib", {"/tools/image-editor", "/tools/remove-background"}},
    {"conversationsScreenLib", {"/conversations", "/inbox/chat"}},
    {"inboxChatScreenLib", {"/inbox/chat"}},
    {"inboxScreenLib", {"/inbox"}},
    {"landingScreenLib", {"/"}},
    {"ledgerineAiControllerScreenLib", {"/tools/ledgerine/ai-controller"}},
    {"ledgerineArApScreenLib", {"/tools/ledgerine/ar-ap"}},
    {"ledgerineAssistantScreenLib", {"/tools/ledgerine/assistant"}},
    {"ledgerineDashboardScreenLib", {"/tools/ledgerine/dashboard"}},
    {"ledgerineDeskScreenLib", {"/tools/ledgerine/desk"}},
    {"ledgerineEnterpriseAdminScreenLib", {"/tools/ledgerine/enterprise-admin"}},
    {"ledgerineHubScreenLib", {"/tools/ledgerine"}},
    {"ledgerineIntegrationsScreenLib", {"/tools/ledgerine/integrations"}},
    {"ledgerineInvoiceDetailScreenLib", {"/tools/ledgerine/invoice/review", "/tools/ledgerine/invoice/:id"}},
    {"ledgerineInvoicesScreenLib", {"/tools/ledgerine/invoices"}},
    {"ledgerineLedgerScreenLib", {"/tools/ledgerine/ledger"}},
    {"ledgerinePaymentCollectionScreenLib", {"/tools/ledgerine/payment-collection"}},
    {"ledgerinePeriodCloseScreenLib", {"/tools/ledgerine/period-close"}},
    {"ledgerineReconciliationScreenLib", {"/tools/ledgerine/reconciliation"}},
    {"ledgerineReportsScreenLib", {"/tools/ledgerine/reports"}},
    {"ledgerineSavingsScreenLib", {"/tools/ledgerine/savings"}},
    {"ledgerineSettingsScreenLib", {"/tools/ledgerine/settings"}},
    {"ledgerineSpreadsheetScreenLib", {"/tools/ledgerine/spreadsheet"}},
    {"ledgerineTaxComplianceScreenLib", {"/tools/ledgerine/tax-compliance"}},
    {"aboutScreenLib", {"/about"}},
    {"careersScreenNewLib", {"/careers"}},
    {"contactScreenLib", {"/contact"}},
    {"legalAgentScreenLib", {"/tools/agents/legal"}},
    {"linkeryEditorScreenLib", {"/linkery/edit"}},
    {"linkeryHomeScreenLib", {"/linkery"}},
    {"linkeryPublicScreenLib", {"/linkery/:username"}},
    {"homeScreenLib", {"/dashboard", "/files", "/tools", "/tools/ai-assistant"}},
    {"arMeasureScreenLib", {"/tools/measure"}},
    {"photoMeasureScreenLib", {"/tools/measure/photo"}},
    {"onboardingScreenLib", {"/onboarding"}},
    {"onePagerEditorScreenLib", {"/tools/studio/one-pager"}},
    {"organizationScreenLib", {"/tools/organization"}},
    {"publicOrganizationInviteEntryScreenLib", {"/invite/:orgId/:memberId"}},
    {"pdfAnnotationScreenLib", {"/tools/pdf-annotate"}},
    {"pdfPlaceOnPageScreenLib", {"/tools/pdf-place"}},
    {"pdfTextEditorScreenLib", {"/tools/pdf-editor"}},
    {"pdfToolsScreenLib", {"/tools/pdf"}},
    {"pdfFormBuilderScreenLib", {"/tools/pdf-form-builder"}},
    {"pdfFormFillerScreenLib", {"/tools/pdf-form-filler"}},
    {"pebblinkConnectionModeScreenLib", {"/tools/pebblink/connection-mode"}},
    {"pebblinkHubScreenLib", {"/tools/pebblink"}},
    {"pebblinkQrScreenLib", {"/tools/pebblink/qr"}},
    {"pebblinkRadarScreenLib", {"/tools/pebblink/radar"}},
    {"pebblinkReceiveScreenLib", {"/tools/pebblink/receive"}},
    {"presentationEditorScreenLib", {"/tools/presentation-editor"}},
    {"presentationListScreenLib", {"/tools/presentations"}},
    {"presentationViewerScreenLib", {"/p/:id"}},
    {"templateGalleryScreenLib", {"/tools/presentations/templates"}},
    {"privacyRedactionScreenLib", {"/tools/privacy"}},
    {"profileSetupScreenLib", {"/profile"}},
    {"quoteDetailScreenLib", {"/quotes/:id"}},
    {"quoteEditorScreenLib", {"/quotes/new"}},
    {"quotesScreenLib", {"/quotes"}},
    {"readerShellLib", {"/viewer"}},
    {"billingStudioScreenLib", {"/tools/receipt-creator"}},
    {"receiptEditorScreenLib", {"/tools/receipt-creator/new", "/tools/receipt/:id"}},
    {"redlineCompareScreenLib", {"/tools/redline"}},
    {"reelwickCollageScreenLib", {"/tools/reelwick/collage"}},
    {"reelwickHubScreenLib", {"/tools/reelwick"}},
    {"reelwickPhotoScreenLib", {"/tools/reelwick/photo"}},
    {"reelwickShareViewerScreenLib", {"/v/:shareId"}},
    {"reelwickStudioScreenLib", {"/tools/reelwick/studio"}},
    {"reelwickVideoScreenLib", {"/tools/reelwick/video"}},
    {"reviewRequestsScreenLib", {"/tools/review-requests"}},
    {"reviewSettingsScreenLib", {"/tools/review-requests/settings"}},
    {"bookScannerCameraScreenLib", {"/tools/book-scanner"}},
    {"documentCameraScreenLib", {"/tools/document-camera"}},
    {"documentPreviewScreenLib", {"/tools/document-preview"}},
    {"scanEditScreenLib", {"/tools/scan-edit"}},
    {"scheduleDashboardScreenLib", {"/tools/schedule"}},
    {"scheduleEventTypeEditorScreenLib", {"/tools/schedule/event-type"}},
    {"appointmentEditorScreenLib", {"/scheduling/new"}},
    {"schedulingScreenLib", {"/scheduling"}},
    {"bugReportScreenLib", {"/help/report-bug"}},
    {"myBugReportsScreenLib", {"/help/my-bug-reports"}},
    {"privacyPolicyScreenLib", {"/privacy"}},
    {"privacyTelemetryScreenLib", {"/settings/privacy"}},
    {"settingsScreenLib", {"/settings"}},
    {"settingsUsageScreenLib", {"/settings/usage"}},
    {"termsOfServiceScreenLib", {"/terms"}},
    {"bulkSignatureSendScreenLib", {"/tools/bulk-signature-send"}},
    {"digitalIdFileScreenLib", {"/tools/digital-ids/file"}},
    {"digitalIdsScreenLib", {"/tools/digital-ids"}},
    {"pdfEditorScreenLib", {"/tools/edit-document"}},
    {"publicSignatureEntryScreenLib", {"/sign/:requestId"}},
    {"sequentialSigningScreenLib", {"/tools/sequential-signing"}},
    {"signDocumentScreenLib", {"/tools/sign-document"}},
    {"signatureRequestsScreenLib", {"/tools/signature-requests"}},
    {"signatureTemplatesScreenLib", {"/tools/signature-templates"}},
    {"signatureVerificationScreenLib", {"/verify-signature/:requestId"}},
    {"signaturesScreenLib", {"/tools/signatures"}},
    {"desktopAssistantScreenLib", {"/assistant"}},
    {"docWalletScreenLib", {"/tools/doc-wallet"}},
    {"remindersScreenLib", {"/tools/reminders"}},
    {"stellaroDashboardScreenLib", {"/tools/stellaro"}},
    {"quorvelStudioScreenLib", {"/tools/studio"}},
    {"studioFlyerGalleryScreenLib", {"/tools/studio/flyer-gallery"}},
    {"studioLogoGalleryScreenLib", {"/tools/studio/logo-gallery"}},
    {"studioQuickToolsScreenLib",
     {"/tools/studio/background-remove", "/tools/studio/branded-qr", "/tools/studio/watermark"}},
    {"studioStockMediaScreenLib",
     {"/tools/studio/reference-design", "/tools/studio/stock-photos", "/tools/studio/stock-icons"}},
    {"studioTemplatesScreenLib", {"/tools/template-gallery"}},
    {"studioFlyerLabScreenLib", {"/tools/studio/flyer-lab"}},
    {"baseScreenLib", {"/tools/tabulon/bases/:baseId"}},
    {"basesScreenLib", {"/tools/tabulon/bases"}},
    {"tabulonScreenLib", {"/tools/tabulon"}},
    {"arCaptureScreenLib", {"/tools/3d-scanner"}},
    {"carrowelToolScreenLib", {"/tools/carrowel", "/tools/request-files"}},
    {"transferDashboardScreenLib", {"/transfers"}},
    {"transferDetailScreenLib", {"/transfers/:transferId"}},
    {"transferImportScreenLib", {"/transfers/import/:slug"}},
    {"translatePdfScreenLib", {"/tools/translate-pdf"}},
    {"universalInboxScreenLib", {"/universal-inbox"}},
    {"vaultScreenLib", {"/tools/vault"}},
    {"zeroKnowledgeRecoveryScreenLib", {"/tools/vault/recovery"}},
    {"zeroKnowledgeSetupScreenLib", {"/tools/vault/setup"}},
    {"verificationScreenLib", {"/tools/verify"}},
    {"recentDocumentsScreenLib", {"/viewer/recents"}},
    {"universalViewerScreenLib", {"/viewer"}},
    {"viewerPageOrganizerScreenLib", {"/viewer/organize-pages"}},
    {"documentCanvasSurfaceLib", {"/viewer"}},
    {"vocawispScreenLib", {"/tools/vocawisp"}},
    {"whiteboardEditorScreenLib", {"/tools/whiteboard/:boardId"}},
    {"whiteboardGalleryScreenLib", {"/tools/whiteboard"}},
    {"businessContextScreenLib", {"/tools/workflows/business-context"}},
    {"workflowBuilderScreenLib", {"/tools/workflows/builder"}},
    {"workflowDraftsScreenLib", {"/tools/workflows/drafts"}},
    {"workflowMarketplaceScreenLib", {"/tools/workflows/marketplace"}},
    {"workflowMetricsScreenLib", {"/tools/workflows/metrics/:id"}},
    {"workflowsScreenLib", {"/tools/workflows"}},
    {"workspaceHubScreenLib", {"/workspaces", "/workspaces/:id"}},
    {"imageViewerScreenLib", {"/image-viewer"}},
    {"pdfRouteViewerLib", {"/pdf-viewer", "/pdf_viewer"}},
};

// A location the pattern matches: each parameter segment filled with its name.
std::string sampleLocation(const std::string& pattern) {
    std::string location;
    for (std::size_t start = 1; start <= pattern.size();) {
        const std::size_t end = std::min(pattern.find('/', start), pattern.size());
        std::string segment = pattern.substr(start, end - start);
        if (segment.starts_with(':')) {
            segment = segment.substr(1);
        }
        location += "/" + segment;
        start = end + 1;
    }
    return location.empty() ? "/" : location;
}

class AppRouteTableTest : public RouteTableFixture {};

TEST_F(AppRouteTableTest, TablesInOrderAfterTheAliases) {
    const std::vector<std::pair<const char*, std::vector<RouteDef>>> parts = {
        {"aliases", legacyToolRedirectRoutes()},
        {"start", startRoutes()},
        {"capture and studio", captureAndStudioRoutes()},
        {"documents and viewers", documentAndViewerRoutes()},
        {"business tools", businessToolRoutes()},
        {"billing and signatures", billingAndSignatureRoutes()},
        {"organisation and sharing", organizationAndSharingRoutes()},
        {"workspaces and transfers", workspaceAndTransferRoutes()},
    };
    const std::vector<std::size_t> sizes = {90, 20, 29, 34, 42, 34, 37, 44};
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].second.size(), sizes[i]) << parts[i].first;
        for (const RouteDef& route : parts[i].second) {
            expected.push_back(route.path);
        }
    }
    std::vector<std::string> actual;
    for (const RouteDef& route : appRouteTable()) {
        actual.push_back(route.path);
    }
    EXPECT_EQ(actual.size(), 330u);
    EXPECT_EQ(actual, expected);
}

TEST_F(AppRouteTableTest, RouteNamesAreUniqueAndOnlyAliasesHaveNone) {
    std::set<std::string> names;
    std::size_t unnamed = 0;
    for (const RouteDef& route : appRouteTable()) {
        if (route.name.empty()) {
            ++unnamed;
            EXPECT_TRUE(legacyToolAliasPatterns().contains(route.path)) << route.path;
            continue;
        }
        EXPECT_TRUE(names.insert(route.name).second) << "duplicate route name " << route.name;
    }
    EXPECT_EQ(unnamed, kLegacyToolAliasCount);
    EXPECT_EQ(names.size(), 240u);
}

TEST_F(AppRouteTableTest, EveryRouteBuildsOrRedirectsAndPatternsAreWellFormed) {
    for (const RouteDef& route : appRouteTable()) {
        SCOPED_TRACE(route.path);
        EXPECT_TRUE(route.builder || route.redirect);
        EXPECT_TRUE(route.path.starts_with('/'));
        EXPECT_TRUE(route.path == "/" || !route.path.ends_with('/'));
        EXPECT_EQ(route.path.find("//"), std::string::npos);
        EXPECT_TRUE(matchPattern(route.path, sampleLocation(route.path)).has_value());
    }
}

TEST_F(AppRouteTableTest, NoRouteIsHiddenBehindAnEarlierOne) {
    // A route that an earlier pattern always takes would never be reached.
    const std::vector<RouteDef> table = appRouteTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto match = matchRoutes(table, sampleLocation(table[i].path));
        ASSERT_TRUE(match.has_value()) << table[i].path;
        EXPECT_EQ(match->routeIndex, i) << table[i].path << " is taken by " << table[match->routeIndex].path;
    }
}

TEST_F(AppRouteTableTest, EachRouteWaitsForTheLibrariesThatListIt) {
    std::map<std::string, std::set<std::string>> expectedByRoute;
    for (const auto& [library, routes] : kLibraryRoutes) {
        for (const std::string& route : routes) {
            expectedByRoute[route].insert(library);
        }
    }
    std::set<std::string> used;
    for (const RouteDef& route : appRouteTable()) {
        if (!route.builder) {
            continue;
        }
        SCOPED_TRACE(route.path);
        const NavigationResolution built = build(sampleLocation(route.path));
        ASSERT_FALSE(built.isError()) << built.state.error;
        const DeferredRequirements requirements = deferredRequirements(built.screen);
        const std::set<std::string> libraries(requirements.libraries.begin(), requirements.libraries.end());
        EXPECT_EQ(libraries.size(), requirements.libraries.size());
        EXPECT_EQ(libraries, expectedByRoute[route.path]);
        used.insert(libraries.begin(), libraries.end());
    }
    EXPECT_EQ(used.size(), kScreenLibraryCount);
}

TEST_F(AppRouteTableTest, AMissingRequiredPathParameterShowsTheErrorScreen) {
    // Routes whose builder refuses an absent or empty parameter, and those that pass the empty text.
    const std::set<std::string> required = {
        "/document/:id",
        "/cellarine/:id",
        "/tools/smart-analysis/:id",
        "/c/:cardId",
        "/tools/business-card/received/:id",
        "/tools/cv/:id",
        "/cv-public/:slug",
        "/tools/cover-letter/:id",
        "/tools/ledgerine/invoice/:id",
        "/tools/receipt/:id",
        "/tools/contract/:id",
        "/linkery/:username",
        "/share/:id",
        "/d/:id",
        "/p/:id",
        "/workspaces/:id",
        "/tools/whiteboard/:boardId",
        "/tools/daubly/:canvasId",
    };
    const std::set<std::string> tolerant = {
        "/quotes/:id",
        "/submit/:token",
        "/tools/studio/design/file/:documentId",
        "/tools/studio/design/:designId",
        "/tools/conversion/:conversionId",
        "/sign/:requestId",
        "/verify-signature/:requestId",
        "/invite/:orgId/:memberId",
        "/careers/:jobId",
        "/tools/tabulon/bases/:baseId",
        "/tools/workflows/metrics/:id",
        "/approval-workflow/:id",
        "/version-history/:id",
        "/v/:shareId",
        "/transfers/:transferId",
        "/transfers/import/:slug",
    };
    std::size_t checked = 0;
    for (const RouteDef& route : appRouteTable()) {
        const std::vector<std::string> names = patternParameterNames(route.path);
        if (names.empty() || !route.builder) {
            continue;
        }
        SCOPED_TRACE(route.path);
        ASSERT_NE(required.contains(route.path), tolerant.contains(route.path));
        ++checked;
        RouteState state;
        state.location = route.path;
        state.path = route.path;
        state.pattern = route.path;
        state.name = route.name;
        const ScreenSpec withValues = [&] {
            for (const std::string& name : names) {
                state.pathParameters[name] = "v";
            }
            return route.builder(state);
        }();
        EXPECT_NE(withValues.screen, "ErrorRedirectScreen");
        for (const bool absent : {true, false}) {
            for (const std::string& name : names) {
                if (absent) {
                    state.pathParameters.erase(name);
                } else {
                    state.pathParameters[name] = "";
                }
            }
            const ScreenSpec spec = route.builder(state);
            if (required.contains(route.path)) {
                EXPECT_EQ(spec.screen, "ErrorRedirectScreen");
                EXPECT_TRUE(spec.parameters.empty()) << "the error screen is built without a location";
                EXPECT_EQ(deferredRequirements(spec).libraries, deferredRequirements(withValues).libraries);
            } else {
                EXPECT_EQ(spec.screen, withValues.screen);
                for (const auto& [key, value] : spec.parameters) {
                    EXPECT_NE(value, "v") << key;
                }
            }
        }
    }
    EXPECT_EQ(checked, required.size() + tolerant.size());
}

TEST_F(AppRouteTableTest, DocumentFontsAndMultiLibraryRoutes) {
    const std::set<std::string> withFonts = {"/office-viewer", "/doc-text-editor",           "/viewer",
                                             "/d/:id",         "/tools/presentation-editor", "/p/:id"};
    for (const RouteDef& route : appRouteTable()) {
        if (!route.builder) {
            continue;
        }
        const DeferredRequirements requirements = deferredRequirements(build(sampleLocation(route.path)).screen);
        EXPECT_EQ(requirements.documentFonts, withFonts.contains(route.path)) << route.path;
    }
    EXPECT_EQ(deferredRequirements(build("/viewer").screen).libraries,
              (std::vector<std::string>{"documentCanvasSurfaceLib", "readerShellLib", "universalViewerScreenLib"}));
    EXPECT_EQ(deferredRequirements(build("/inbox/chat").screen).libraries,
              (std::vector<std::string>{"conversationsScreenLib", "inboxChatScreenLib"}));
}

TEST_F(AppRouteTableTest, BuildingTheTableDeclaresEveryLibraryOnce) {
    appRouteTable();
    const std::size_t declared = DeferredRouteRegistry::shared().size();
    appRouteTable();
    EXPECT_EQ(DeferredRouteRegistry::shared().size(), declared);
    for (const ScreenLibraryDeclaration& declaration : screenLibraryDeclarations()) {
        const DeferredRouteLibrary* library = DeferredRouteRegistry::shared().find(declaration.declarationName);
        ASSERT_NE(library, nullptr) << declaration.declarationName;
        EXPECT_EQ(library->name(), declaration.name);
    }
}

}  // namespace
}  // namespace quorvel::router
