#include "core/router_tables/app_route_table.h"

#include <array>

#include "core/router/route_extra_readers.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router {
namespace {

using namespace tables;
namespace text = parameter_text;

// The PDF form tools: the bytes (required by the form builder), the file's name and origin, and
// where the result is saved.
RouteBuilder pdfFormScreen(std::string_view screenName, bool bytesRequired) {
    return [screenName, bytesRequired](const RouteState& state) {
        const nlohmann::json& extra = extraMap(state.extra);
        const auto bytes = routeExtraBytes(extraEntry(extra, "pdfBytes"));
        if (bytesRequired && !bytes) {
            return errorRedirectScreen();
        }
        return screen(screenName, {{"pdfBytes", text::bytes(bytes)},
                                   {"fileName", extraTextValue(extra, "fileName")},
                                   {"sourcePath", extraTextValue(extra, "sourcePath")},
                                   {"saveDestination", text::entry(extra, "saveDestination")}});
    };
}

// A number of the extra as a real number, or the default.
double extraReal(const nlohmann::json& extra, std::string_view key, double fallback) {
    const nlohmann::json& value = extraEntry(extra, key);
    return value.is_number() ? value.get<double>() : fallback;
}

ScreenSpec pdfPlaceOnPageScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const auto bytes = routeExtraBytes(extraEntry(extra, "pdfBytes"));
    if (!bytes) {
        return errorRedirectScreen();
    }
    return screen("PdfPlaceOnPageScreen",
                  {{"pdfBytes", text::bytes(bytes)},
                   {"title", extraText(extra, "title").value_or("Place")},
                   {"fileName", extraTextValue(extra, "fileName")},
                   {"width", text::real(extraReal(extra, "width", 180))},
                   {"height", text::real(extraReal(extra, "height", 30))},
                   {"previewImage", text::bytes(routeExtraBytes(extraEntry(extra, "previewImage")))},
                   {"anchor", "center"}});
}

struct LedgerineChild {
    std::string_view path;
    std::string_view name;
    std::string_view screen;
    std::string_view library;
};

// The finance desk's pages below "/tools/ledgerine/", in registration order (before the invoice pages).
constexpr std::array<LedgerineChild, 17> kLedgerineChildren{{
    {"desk", "ledgerineDesk", "LedgerineDeskScreen", "ledgerineDeskScreenLib"},
    {"ar-ap", "ledgerineArAp", "LedgerineArApScreen", "ledgerineArApScreenLib"},
    {"payment-collection", "ledgerinePaymentCollection", "LedgerinePaymentCollectionScreen",
     "ledgerinePaymentCollectionScreenLib"},
    {"ai-controller", "ledgerineAiController", "LedgerineAiControllerScreen", "ledgerineAiControllerScreenLib"},
    {"enterprise-admin", "ledgerineEnterpriseAdmin", "LedgerineEnterpriseAdminScreen",
     "ledgerineEnterpriseAdminScreenLib"},
    {"dashboard", "ledgerineDashboard", "LedgerineDashboardScreen", "ledgerineDashboardScreenLib"},
    {"invoices", "ledgerineInvoices", "LedgerineInvoicesScreen", "ledgerineInvoicesScreenLib"},
    {"reconciliation", "ledgerineReconciliation", "LedgerineReconciliationScreen", "ledgerineReconciliationScreenLib"},
    {"savings", "ledgerineSavings", "LedgerineSavingsScreen", "ledgerineSavingsScreenLib"},
    {"ledger", "ledgerineLedger", "LedgerineLedgerScreen", "ledgerineLedgerScreenLib"},
    {"period-close", "ledgerinePeriodClose", "LedgerinePeriodCloseScreen", "ledgerinePeriodCloseScreenLib"},
    {"reports", "ledgerineReports", "LedgerineReportsScreen", "ledgerineReportsScreenLib"},
    {"tax-compliance", "ledgerineTaxCompliance", "LedgerineTaxComplianceScreen", "ledgerineTaxComplianceScreenLib"},
    {"integrations", "ledgerineIntegrations", "LedgerineIntegrationsScreen", "ledgerineIntegrationsScreenLib"},
    {"spreadsheet", "ledgerineSpreadsheet", "LedgerineSpreadsheetScreen", "ledgerineSpreadsheetScreenLib"},
    {"assistant", "ledgerineAssistant", "LedgerineAssistantScreen", "ledgerineAssistantScreenLib"},
    {"settings", "ledgerineSettings", "LedgerineSettingsScreen", "ledgerineSettingsScreenLib"},
}};

}  // namespace

std::vector<RouteDef> businessToolRoutes() {
    std::vector<RouteDef> routes;
    routes.push_back(
        screenRoute("/tools/id-photo-maker", "idPhotoMaker", "IdPhotoMakerScreen", {"idPhotoMakerScreenLib"}));
    routes.push_back(screenRoute("/tools/business-card-scanner", "businessCardScanner", "BusinessCardScannerScreen",
                                 {"businessCardScannerScreenLib"}));
    routes.push_back(
        screenRoute("/tools/business-card", "businessCardHub", "BusinessCardHubScreen", {"businessCardHubScreenLib"}));
    routes.push_back(route("/tools/business-card/editor", "businessCardEditor", {"businessCardEditorScreenLib"},
                           [](const RouteState& state) {
                               ScreenSpec spec = screen("BusinessCardEditorScreen",
                                                        {{"template", text::object(state.extra)},
                                                         {"cardId", text::text(queryParameter(state, "card"))}});
                               spec.object = state.extra;
                               return spec;
                           }));
    routes.push_back(requiredParameterRoute("/c/:cardId", "businessCardPublic", "receivedCardScreenLib",
                                            "ReceivedCardScreen", "cardId", "sharedCardId"));
    routes.push_back(requiredParameterRoute("/tools/business-card/received/:id", "businessCardReceived",
                                            "receivedCardScreenLib", "ReceivedCardScreen", "id", "receivedCardId"));
    routes.push_back(route("/tools/pdf-form-filler", "pdfFormFiller", {"pdfFormFillerScreenLib"},
                           pdfFormScreen("PdfFormFillerScreen", false)));
    routes.push_back(route("/tools/pdf-place", "pdfPlaceOnPage", {"pdfPlaceOnPageScreenLib"}, pdfPlaceOnPageScreen));
    routes.push_back(route("/tools/pdf-form-builder", "pdfFormBuilder", {"pdfFormBuilderScreenLib"},
                           pdfFormScreen("PdfFormBuilderScreen", true)));
    routes.push_back(
        typedExtraRoute("/tools/conversion", "conversionTools", "convertHubScreenLib", "ConvertHubScreen", "openFile"));
    routes.push_back(route("/tools/conversion/:conversionId", "conversionWorkflow", {"convertWorkflowScreenLib"},
                           [](const RouteState& state) {
                               // The screen tells a workflow state to restore from a file to convert.
                               ScreenSpec spec = screen("ConvertWorkflowScreen",
                                                        {{"conversionId", pathParameterOrEmpty(state, "conversionId")},
                                                         {"restore", text::object(state.extra)},
                                                         {"openFile", text::object(state.extra)}});
                               spec.object = state.extra;
                               return spec;
                           }));
    routes.push_back(screenRoute("/tools/zip", "zipArchive", "ZipArchiveScreen", {"zipArchiveScreenLib"}));
    routes.push_back(screenRoute("/tools/cv-builder", "cvBuilder", "CVListScreen", {"cvListScreenLib"}));
    // "new" and "import" before "/tools/cv/:id".
    routes.push_back(route("/tools/cv/new", "cvNew", {"cvEditorScreenLib"}, [](const RouteState&) {
        return screen("CVEditorScreen", {{"cvId", std::string(kNoValue)}});
    }));
    routes.push_back(screenRoute("/tools/cv/import", "cvImport", "CvImportScreen", {"cvImportScreenLib"}));
    routes.push_back(
        requiredParameterRoute("/tools/cv/:id", "cvEdit", "cvEditorScreenLib", "CVEditorScreen", "id", "cvId"));
    routes.push_back(
        requiredParameterRoute("/cv-public/:slug", "cvPublic", "cvPublicScreenLib", "CVPublicScreen", "slug", "slug"));
    routes.push_back(
        screenRoute("/tools/linkedin-import", "linkedinImport", "LinkedInImportScreen", {"linkedinImportScreenLib"}));
    routes.push_back(
        route("/tools/cover-letter", "coverLetterNew", {"coverLetterEditorScreenLib"}, [](const RouteState&) {
            return screen("CoverLetterEditorScreen", {{"letterId", std::string(kNoValue)}});
        }));
    routes.push_back(requiredParameterRoute("/tools/cover-letter/:id", "coverLetterEdit", "coverLetterEditorScreenLib",
                                            "CoverLetterEditorScreen", "id", "letterId"));
    routes.push_back(
        screenRoute("/tools/ats-optimizer", "atsOptimizer", "ATSOptimizerScreen", {"atsOptimizerScreenLib"}));
    routes.push_back(screenRoute("/tools/vocawisp", "vocawisp", "VocawispScreen", {"vocawispScreenLib"}));
    routes.push_back(screenRoute("/tools/ledgerine", "ledgerine", "LedgerineHubScreen", {"ledgerineHubScreenLib"}));
    for (const LedgerineChild& child : kLedgerineChildren) {
        routes.push_back(screenRoute("/tools/ledgerine/" + std::string(child.path), std::string(child.name),
                                     child.screen, {child.library}));
    }
    // Before "invoice/:id", so that "review" is never taken as an invoice id.
    routes.push_back(typedExtraRoute("/tools/ledgerine/invoice/review", "ledgerineInvoiceReview",
                                     "ledgerineInvoiceDetailScreenLib", "LedgerineInvoiceDetailScreen", "invoice"));
    routes.push_back(requiredParameterRoute("/tools/ledgerine/invoice/:id", "ledgerineInvoiceDetail",
                                            "ledgerineInvoiceDetailScreenLib", "LedgerineInvoiceDetailScreen", "id",
                                            "invoiceId"));
    return routes;
}

}  // namespace quorvel::router
