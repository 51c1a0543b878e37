#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;
using nlohmann::json;

class BusinessToolRoutesTest : public RouteTableFixture {};

const Parameters kPdfFormDefaults = {
    {"pdfBytes", kNone}, {"fileName", kNone}, {"sourcePath", kNone}, {"saveDestination", kNone}};

TEST_F(BusinessToolRoutesTest, EveryRowInRegistrationOrder) {
    std::vector<RouteRow> rows = {
        {"/tools/id-photo-maker", "idPhotoMaker", "IdPhotoMakerScreen", lib("idPhotoMakerScreenLib")},
        {"/tools/business-card-scanner", "businessCardScanner", "BusinessCardScannerScreen",
         lib("businessCardScannerScreenLib")},
        {"/tools/business-card", "businessCardHub", "BusinessCardHubScreen", lib("businessCardHubScreenLib")},
        {"/tools/business-card/editor",
         "businessCardEditor",
         "BusinessCardEditorScreen",
         lib("businessCardEditorScreenLib"),
         {{"template", kNone}, {"cardId", "c9"}},
         "/tools/business-card/editor?card=c9"},
        {"/c/:cardId",
         "businessCardPublic",
         "ReceivedCardScreen",
         lib("receivedCardScreenLib"),
         {{"sharedCardId", "k1"}},
         "/c/k1"},
        {"/tools/business-card/received/:id",
         "businessCardReceived",
         "ReceivedCardScreen",
         lib("receivedCardScreenLib"),
         {{"receivedCardId", "r2"}},
         "/tools/business-card/received/r2"},
        {"/tools/pdf-form-filler", "pdfFormFiller", "PdfFormFillerScreen", lib("pdfFormFillerScreenLib"),
         kPdfFormDefaults},
        {"/tools/pdf-place", "pdfPlaceOnPage", "ErrorRedirectScreen", lib("pdfPlaceOnPageScreenLib")},
        {"/tools/pdf-form-builder", "pdfFormBuilder", "ErrorRedirectScreen", lib("pdfFormBuilderScreenLib")},
        {"/tools/conversion", "conversionTools", "ConvertHubScreen", lib("convertHubScreenLib"), {{"openFile", kNone}}},
        {"/tools/conversion/:conversionId",
         "conversionWorkflow",
         "ConvertWorkflowScreen",
         lib("convertWorkflowScreenLib"),
         {{"conversionId", "pdf-to-docx"}, {"restore", kNone}, {"openFile", kNone}},
         "/tools/conversion/pdf-to-docx"},
        {"/tools/zip", "zipArchive", "ZipArchiveScreen", lib("zipArchiveScreenLib")},
        {"/tools/cv-builder", "cvBuilder", "CVListScreen", lib("cvListScreenLib")},
        {"/tools/cv/new", "cvNew", "CVEditorScreen", lib("cvEditorScreenLib"), {{"cvId", kNone}}},
        {"/tools/cv/import", "cvImport", "CvImportScreen", lib("cvImportScreenLib")},
        {"/tools/cv/:id", "cvEdit", "CVEditorScreen", lib("cvEditorScreenLib"), {{"cvId", "cv1"}}, "/tools/cv/cv1"},
        {"/cv-public/:slug",
         "cvPublic",
         "CVPublicScreen",
         lib("cvPublicScreenLib"),
         {{"slug", "ann-lee"}},
         "/cv-public/ann-lee"},
        {"/tools/linkedin-import", "linkedinImport", "LinkedInImportScreen", lib("linkedinImportScreenLib")},
        {"/tools/cover-letter",
         "coverLetterNew",
         "CoverLetterEditorScreen",
         lib("coverLetterEditorScreenLib"),
         {{"letterId", kNone}}},
        {"/tools/cover-letter/:id",
         "coverLetterEdit",
         "CoverLetterEditorScreen",
         lib("coverLetterEditorScreenLib"),
         {{"letterId", "l1"}},
         "/tools/cover-letter/l1"},
        {"/tools/ats-optimizer", "atsOptimizer", "ATSOptimizerScreen", lib("atsOptimizerScreenLib")},
        {"/tools/vocawisp", "vocawisp", "VocawispScreen", lib("vocawispScreenLib")},
        {"/tools/ledgerine", "ledgerine", "LedgerineHubScreen", lib("ledgerineHubScreenLib")},
    };
    struct Child {
        const char* path;
        const char* name;
        const char* screen;
    };
    const std::vector<Child> children = {
        {"desk", "ledgerineDesk", "LedgerineDeskScreen"},
        {"ar-ap", "ledgerineArAp", "LedgerineArApScreen"},
        {"payment-collection", "ledgerinePaymentCollection", "LedgerinePaymentCollectionScreen"},
        {"ai-controller", "ledgerineAiController", "LedgerineAiControllerScreen"},
        {"enterprise-admin", "ledgerineEnterpriseAdmin", "LedgerineEnterpriseAdminScreen"},
        {"dashboard", "ledgerineDashboard", "LedgerineDashboardScreen"},
        {"invoices", "ledgerineInvoices", "LedgerineInvoicesScreen"},
        {"reconciliation", "ledgerineReconciliation", "LedgerineReconciliationScreen"},
        {"savings", "ledgerineSavings", "LedgerineSavingsScreen"},
        {"ledger", "ledgerineLedger", "LedgerineLedgerScreen"},
        {"period-close", "ledgerinePeriodClose", "LedgerinePeriodCloseScreen"},
        {"reports", "ledgerineReports", "LedgerineReportsScreen"},
        {"tax-compliance", "ledgerineTaxCompliance", "LedgerineTaxComplianceScreen"},
        {"integrations", "ledgerineIntegrations", "LedgerineIntegrationsScreen"},
        {"spreadsheet", "ledgerineSpreadsheet", "LedgerineSpreadsheetScreen"},
        {"assistant", "ledgerineAssistant", "LedgerineAssistantScreen"},
        {"settings", "ledgerineSettings", "LedgerineSettingsScreen"},
    };
    for (const Child& child : children) {
        // Each page is gated on the library named after its screen.
        const std::string screen = child.screen;
        const std::string library =
            std::string(1, static_cast<char>(std::tolower(screen[0]))) + screen.substr(1) + "Lib";
        rows.push_back({std::string("/tools/ledgerine/") + child.path, child.name, screen, lib(library.c_str())});
    }
    rows.push_back({"/tools/ledgerine/invoice/review",
                    "ledgerineInvoiceReview",
                    "LedgerineInvoiceDetailScreen",
                    lib("ledgerineInvoiceDetailScreenLib"),
                    {{"invoice", kNone}}});
    rows.push_back({"/tools/ledgerine/invoice/:id",
                    "ledgerineInvoiceDetail",
                    "LedgerineInvoiceDetailScreen",
                    lib("ledgerineInvoiceDetailScreenLib"),
                    {{"invoiceId", "inv-3"}},
                    "/tools/ledgerine/invoice/inv-3"});
    expectTable(businessToolRoutes(), rows);
}

TEST_F(BusinessToolRoutesTest, FixedSegmentsWinOverIds) {
    EXPECT_EQ(open("/tools/cv/new").state.name, "cvNew");
    EXPECT_EQ(open("/tools/cv/import").state.name, "cvImport");
    EXPECT_EQ(open("/tools/ledgerine/invoice/review").state.name, "ledgerineInvoiceReview");
    EXPECT_EQ(open("/tools/ledgerine/invoice/Review").state.name, "ledgerineInvoiceDetail");
    // The invoice review opened from a typed location shows the screen without an invoice.
    EXPECT_EQ(screenAt("/tools/ledgerine/invoice/review").parameters, (Parameters{{"invoice", kNone}}));
}

TEST_F(BusinessToolRoutesTest, PlaceOnPageNeedsBytesAndHasDefaults) {
    EXPECT_EQ(screenAt("/tools/pdf-place", plainExtra({{"pdfBytes", json::array({1, 2})}})).parameters,
              (Parameters{{"pdfBytes", "bytes:2"},
                          {"title", "Place"},
                          {"fileName", kNone},
                          {"width", "180"},
                          {"height", "30"},
                          {"previewImage", kNone},
                          {"anchor", "center"}}));
    EXPECT_EQ(screenAt("/tools/pdf-place", plainExtra({{"pdfBytes", json::array()},
                                                       {"title", "Sign here"},
                                                       {"fileName", "a.pdf"},
                                                       {"width", 120},
                                                       {"height", 42.5},
                                                       {"previewImage", json::binary({1})}}))
                  .parameters,
              (Parameters{{"pdfBytes", "bytes:0"},
                          {"title", "Sign here"},
                          {"fileName", "a.pdf"},
                          {"width", "120"},
                          {"height", "42.5"},
                          {"previewImage", "bytes:1"},
                          {"anchor", "center"}}));
    for (const json& bytes : {json(nullptr), json("AQI="), json::array({-1})}) {
        EXPECT_EQ(screenAt("/tools/pdf-place", plainExtra({{"pdfBytes", bytes}})).screen, "ErrorRedirectScreen")
            << bytes;
    }
}

TEST_F(BusinessToolRoutesTest, FormFillerBytesOptionalFormBuilderBytesRequired) {
    const json extra = {{"pdfBytes", json::array({7})},
                        {"fileName", "form.pdf"},
                        {"sourcePath", "/docs/form.pdf"},
                        {"saveDestination", {{"kind", "library"}}}};
    const Parameters expected = {{"pdfBytes", "bytes:1"},
                                 {"fileName", "form.pdf"},
                                 {"sourcePath", "/docs/form.pdf"},
                                 {"saveDestination", "extra:saveDestination"}};
    EXPECT_EQ(screenAt("/tools/pdf-form-filler", plainExtra(extra)).parameters, expected);
    EXPECT_EQ(screenAt("/tools/pdf-form-builder", plainExtra(extra)).parameters, expected);
    EXPECT_EQ(screenAt("/tools/pdf-form-builder", plainExtra(extra)).screen, "PdfFormBuilderScreen");
    EXPECT_EQ(screenAt("/tools/pdf-form-filler", plainExtra({{"fileName", "form.pdf"}})).screen, "PdfFormFillerScreen");
}

TEST_F(BusinessToolRoutesTest, ConversionWorkflowPassesItsIdAndTypedExtras) {
    struct ConvertOpenFile {};
    const ScreenSpec withFile =
        screenAt("/tools/conversion/c-42", RouteExtra::object(std::make_shared<const ConvertOpenFile>()));
    EXPECT_EQ(parameterOf(withFile, "conversionId"), "c-42");
    EXPECT_EQ(parameterOf(withFile, "openFile"), "extra:object");
    EXPECT_TRUE(std::any_cast<RouteExtra>(withFile.object).as<ConvertOpenFile>());
    EXPECT_EQ(parameterOf(screenAt("/tools/conversion", plainExtra({{"path", "/a"}})), "openFile"), kNone);
}

TEST_F(BusinessToolRoutesTest, BusinessCardEditorTemplateAndCard) {
    struct BusinessCardTemplateType {};
    const ScreenSpec spec =
        screenAt("/tools/business-card/editor", RouteExtra::object(std::make_shared<const BusinessCardTemplateType>()));
    EXPECT_EQ(spec.parameters, (Parameters{{"template", "extra:object"}, {"cardId", kNone}}));
}

}  // namespace
}  // namespace quorvel::router
