#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;
using nlohmann::json;

class BillingAndSignatureRoutesTest : public RouteTableFixture {};

const Parameters kPdfDocumentDefaults = {{"pdfBytes", kNone}, {"fileName", kNone}, {"sourcePath", kNone}};

TEST_F(BillingAndSignatureRoutesTest, EveryRowInRegistrationOrder) {
    const std::vector<RouteRow> rows = {
        {"/tools/receipt-creator", "receiptCreator", "BillingStudioScreen", lib("billingStudioScreenLib")},
        {"/tools/receipt-creator/new",
         "receiptNew",
         "ReceiptEditorScreen",
         lib("receiptEditorScreenLib"),
         {{"receiptId", kNone}}},
        {"/tools/receipt/:id",
         "receiptEdit",
         "ReceiptEditorScreen",
         lib("receiptEditorScreenLib"),
         {{"receiptId", "r1"}},
         "/tools/receipt/r1"},
        {"/tools/contracts", "contracts", "ContractPickerScreen", lib("contractPickerScreenLib")},
        {"/tools/contract-creator",
         "contractCreator",
         "ContractEditorScreen",
         lib("contractEditorScreenLib"),
         {{"contractId", kNone}}},
        {"/tools/contract/:id",
         "contractEdit",
         "ContractEditorScreen",
         lib("contractEditorScreenLib"),
         {{"contractId", "c1"}},
         "/tools/contract/c1"},
        {"/tools/nda-creator", "ndaCreator", "NdaEditorScreen", lib("ndaEditorScreenLib")},
        {"/tools/agents/legal", "legalAgent", "LegalAgentScreen", lib("legalAgentScreenLib")},
        {"/tools/freelance-creator", "freelanceCreator", "FreelanceEditorScreen", lib("freelanceEditorScreenLib")},
        {"/tools/rental-creator", "rentalCreator", "RentalEditorScreen", lib("rentalEditorScreenLib")},
        {"/linkery", "linkery", "LinkeryHomeScreen", lib("linkeryHomeScreenLib")},
        {"/tools/pdf-editor",
         "pdfEditor",
         "PdfTextEditorScreen",
         lib("pdfTextEditorScreenLib"),
         {{"initialPath", kNone}, {"pdfBytes", kNone}, {"saveDestination", kNone}, {"mode", kNone}}},
        {"/linkery/edit", "linkeryEdit", "LinkeryEditorScreen", lib("linkeryEditorScreenLib"), {{"initialTab", "0"}}},
        {"/linkery/:username",
         "linkeryPublic",
         "LinkeryPublicScreen",
         lib("linkeryPublicScreenLib"),
         {{"username", "ann"}},
         "/linkery/ann"},
        {"/affiliate", "affiliate", "AffiliateDashboardScreen", lib("affiliateDashboardScreenLib")},
        {"/settings", "settings", "SettingsScreen", lib("settingsScreenLib")},
        {"/settings/usage", "settingsUsage", "SettingsUsageScreen", lib("settingsUsageScreenLib")},
        {"/settings/privacy", "settingsPrivacy", "PrivacyTelemetryScreen", lib("privacyTelemetryScreenLib")},
        {"/notification-settings", "notificationSettings", "NotificationSettingsScreen",
         lib("notificationSettingsScreenLib")},
        {"/profile", "profile", "ProfileSetupScreen", lib("profileSetupScreenLib")},
        {"/tools/vault", "vault", "VaultScreen", lib("vaultScreenLib")},
        {"/tools/vault/setup", "zkSetup", "ZeroKnowledgeSetupScreen", lib("zeroKnowledgeSetupScreenLib")},
        {"/tools/vault/recovery", "zkRecovery", "ZeroKnowledgeRecoveryScreen", lib("zeroKnowledgeRecoveryScreenLib")},
        {"/tools/signatures", "signatures", "SignaturesScreen", lib("signaturesScreenLib")},
        {"/tools/digital-ids", "digitalIds", "DigitalIdsScreen", lib("digitalIdsScreenLib")},
        {"/tools/digital-ids/file",
         "digitalIdFile",
         "DigitalIdFileScreen",
         lib("digitalIdFileScreenLib"),
         {{"path", ""}}},
        {"/tools/signature-requests",
         "signatureRequests",
         "SignatureRequestsScreen",
         lib("signatureRequestsScreenLib"),
         {{"requestId", kNone}, {"tab", "sent"}}},
        {"/sign/:requestId",
         "publicSignatureSign",
         "PublicSignatureEntryScreen",
         lib("publicSignatureEntryScreenLib"),
         {{"requestId", "req1"}, {"token", "t"}, {"session", kNone}},
         "/sign/req1?token=t"},
        {"/verify-signature/:requestId",
         "publicSignatureVerify",
         "SignatureVerificationScreen",
         lib("signatureVerificationScreenLib"),
         {{"requestId", "req2"}, {"expectedHash", "ab12"}},
         "/verify-signature/req2?hash=ab12"},
        {"/tools/bulk-signature-send", "bulkSignatureSend", "BulkSignatureSendScreen",
         lib("bulkSignatureSendScreenLib")},
        {"/tools/signature-templates", "signatureTemplates", "SignatureTemplatesScreen",
         lib("signatureTemplatesScreenLib")},
        {"/tools/sequential-signing", "sequentialSigning", "SequentialSigningScreen",
         lib("sequentialSigningScreenLib")},
        {"/tools/sign-document", "signDocument", "SignDocumentScreen", lib("signDocumentScreenLib"),
         kPdfDocumentDefaults},
        {"/tools/edit-document", "editDocument", "PdfEditorScreen", lib("pdfEditorScreenLib"), kPdfDocumentDefaults},
    };
    expectTable(billingAndSignatureRoutes(), rows);
}

TEST_F(BillingAndSignatureRoutesTest, EditorsForNewAndStoredItemsShareScreenAndLibrary) {
    const ScreenSpec newReceipt = screenAt("/tools/receipt-creator/new");
    const ScreenSpec storedReceipt = screenAt("/tools/receipt/r7");
    EXPECT_EQ(newReceipt.screen, storedReceipt.screen);
    EXPECT_EQ(newReceipt.wrappers, storedReceipt.wrappers);
    EXPECT_EQ(parameterOf(storedReceipt, "receiptId"), "r7");

    EXPECT_EQ(screenAt("/tools/contract-creator").wrappers, screenAt("/tools/contract/x").wrappers);
}

TEST_F(BillingAndSignatureRoutesTest, AnEmptyIdMatchesNoEditor) {
    for (const char* location : {"/tools/contract/", "/tools/receipt/", "/tools/contract//x"}) {
        const NavigationResolution resolution = open(location);
        EXPECT_NE(resolution.state.name, "contractEdit") << location;
        EXPECT_NE(resolution.state.name, "receiptEdit") << location;
    }
}

TEST_F(BillingAndSignatureRoutesTest, LinkeryEditTab) {
    struct Case {
        const char* location;
        const char* tab;
    };
    const std::vector<Case> cases = {
        {"/linkery/edit?tab=2", "2"},
        {"/linkery/edit?tab=0", "0"},
        {"/linkery/edit?tab=-1", "-1"},
        {"/linkery/edit?tab=%2B3", "3"},
        {"/linkery/edit?tab=x", "0"},
        {"/linkery/edit?tab=", "0"},
        {"/linkery/edit?tab=2.5", "0"},
        {"/linkery/edit?tab=2x", "0"},
        {"/linkery/edit?tab=99999999999999999999", "0"},
        {"/linkery/edit?tab=%2B-3", "0"},
        {"/linkery/edit", "0"},
    };
    for (const Case& c : cases) {
        const NavigationResolution resolution = open(c.location);
        EXPECT_EQ(resolution.state.name, "linkeryEdit") << c.location;
        EXPECT_EQ(parameterOf(resolution.screen, "initialTab"), c.tab) << c.location;
    }
    EXPECT_EQ(open("/linkery/editor").state.name, "linkeryPublic");
}

TEST_F(BillingAndSignatureRoutesTest, PdfEditorMode) {
    struct Case {
        json mode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"view", "view"},
        {"edit", "edit"},
        {"addText", "addText"},
        {"redact", "redact"},
        {"findReplace", "findReplace"},
        {"Edit", kNone},
        {"addtext", kNone},
        {2, kNone},
        {nullptr, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parameterOf(screenAt("/tools/pdf-editor", plainExtra({{"mode", c.mode}})), "mode"), c.expected)
            << c.mode;
    }
    EXPECT_EQ(screenAt("/tools/pdf-editor", plainExtra({{"initialPath", "/a.pdf"},
                                                        {"pdfBytes", json::array({1, 2, 3})},
                                                        {"saveDestination", "download"},
                                                        {"mode", "redact"}}))
                  .parameters,
              (Parameters{{"initialPath", "/a.pdf"},
                          {"pdfBytes", "bytes:3"},
                          {"saveDestination", "extra:saveDestination"},
                          {"mode", "redact"}}));
}

TEST_F(BillingAndSignatureRoutesTest, SignatureRequestsTabIsExact) {
    EXPECT_EQ(screenAt("/tools/signature-requests?tab=received&requestId=q9").parameters,
              (Parameters{{"requestId", "q9"}, {"tab", "received"}}));
    EXPECT_EQ(parameterOf(screenAt("/tools/signature-requests?tab=Received"), "tab"), "sent");
}

TEST_F(BillingAndSignatureRoutesTest, DigitalIdFilePathIsATextExtra) {
    EXPECT_EQ(parameterOf(screenAt("/tools/digital-ids/file", plainExtra("C:/ids/me.p12")), "path"), "C:/ids/me.p12");
    EXPECT_EQ(parameterOf(screenAt("/tools/digital-ids/file", plainExtra({{"path", "C:/ids/me.p12"}})), "path"), "");
}

TEST_F(BillingAndSignatureRoutesTest, SignAndEditDocumentBuildWithoutBytes) {
    for (const char* location : {"/tools/sign-document", "/tools/edit-document"}) {
        EXPECT_NE(screenAt(location).screen, "ErrorRedirectScreen") << location;
        EXPECT_EQ(
            screenAt(location,
                     plainExtra({{"pdfBytes", json::array({1})}, {"fileName", "a.pdf"}, {"sourcePath", "/a.pdf"}}))
                .parameters,
            (Parameters{{"pdfBytes", "bytes:1"}, {"fileName", "a.pdf"}, {"sourcePath", "/a.pdf"}}))
            << location;
    }
}

TEST_F(BillingAndSignatureRoutesTest, PublicSignatureQueries) {
    EXPECT_EQ(screenAt("/sign/r1?token=t1&session=s1").parameters,
              (Parameters{{"requestId", "r1"}, {"token", "t1"}, {"session", "s1"}}));
    EXPECT_EQ(screenAt("/verify-signature/r1").parameters, (Parameters{{"requestId", "r1"}, {"expectedHash", kNone}}));
}

}  // namespace
}  // namespace quorvel::router
