#include "core/router_tables/app_route_table.h"

#include <charconv>
#include <system_error>

#include "core/router/route_extra_readers.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router {
namespace {

using namespace tables;
namespace text = parameter_text;

// "/linkery/edit?tab=<n>": a tab that reads as a whole decimal integer opens that tab, anything
// else the first.
std::int64_t initialTab(const std::optional<std::string>& tab) {
    if (!tab || tab->empty()) {
        return 0;
    }
    std::string_view digits = *tab;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-') {
            return 0;
        }
    }
    std::int64_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || ptr != end) {
        return 0;
    }
    return value;
}

// The PDF signing and editing tools: bytes (may be none), the file's name and origin.
RouteBuilder pdfDocumentScreen(std::string_view screenName) {
    return [screenName](const RouteState& state) {
        const nlohmann::json& extra = extraMap(state.extra);
        return screen(screenName, {{"pdfBytes", text::bytes(routeExtraBytes(extraEntry(extra, "pdfBytes")))},
                                   {"fileName", extraTextValue(extra, "fileName")},
                                   {"sourcePath", extraTextValue(extra, "sourcePath")}});
    };
}

ScreenSpec pdfTextEditorScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    return screen("PdfTextEditorScreen",
                  {{"initialPath", extraTextValue(extra, "initialPath")},
                   {"pdfBytes", text::bytes(routeExtraBytes(extraEntry(extra, "pdfBytes")))},
                   {"saveDestination", text::entry(extra, "saveDestination")},
                   {"mode", text::text(extraMember(extraEntry(extra, "mode"),
                                                   {"view", "edit", "addText", "redact", "findReplace"}))}});
}

}  // namespace

std::vector<RouteDef> billingAndSignatureRoutes() {
    std::vector<RouteDef> routes;
    routes.push_back(
        screenRoute("/tools/receipt-creator", "receiptCreator", "BillingStudioScreen", {"billingStudioScreenLib"}));
    routes.push_back(
        route("/tools/receipt-creator/new", "receiptNew", {"receiptEditorScreenLib"}, [](const RouteState&) {
            return screen("ReceiptEditorScreen", {{"receiptId", std::string(kNoValue)}});
        }));
    routes.push_back(requiredParameterRoute("/tools/receipt/:id", "receiptEdit", "receiptEditorScreenLib",
                                            "ReceiptEditorScreen", "id", "receiptId"));
    routes.push_back(screenRoute("/tools/contracts", "contracts", "ContractPickerScreen", {"contractPickerScreenLib"}));
    routes.push_back(
        route("/tools/contract-creator", "contractCreator", {"contractEditorScreenLib"}, [](const RouteState&) {
            return screen("ContractEditorScreen", {{"contractId", std::string(kNoValue)}});
        }));
    routes.push_back(requiredParameterRoute("/tools/contract/:id", "contractEdit", "contractEditorScreenLib",
                                            "ContractEditorScreen", "id", "contractId"));
    routes.push_back(screenRoute("/tools/nda-creator", "ndaCreator", "NdaEditorScreen", {"ndaEditorScreenLib"}));
    routes.push_back(screenRoute("/tools/agents/legal", "legalAgent", "LegalAgentScreen", {"legalAgentScreenLib"}));
    routes.push_back(screenRoute("/tools/freelance-creator", "freelanceCreator", "FreelanceEditorScreen",
                                 {"freelanceEditorScreenLib"}));
    routes.push_back(
        screenRoute("/tools/rental-creator", "rentalCreator", "RentalEditorScreen", {"rentalEditorScreenLib"}));
    routes.push_back(screenRoute("/linkery", "linkery", "LinkeryHomeScreen", {"linkeryHomeScreenLib"}));
    routes.push_back(route("/tools/pdf-editor", "pdfEditor", {"pdfTextEditorScreenLib"}, pdfTextEditorScreen));
    // Before "/linkery/:username", so that "edit" is never taken as a user name.
    routes.push_back(route("/linkery/edit", "linkeryEdit", {"linkeryEditorScreenLib"}, [](const RouteState& state) {
        return screen("LinkeryEditorScreen", {{"initialTab", text::integer(initialTab(queryParameter(state, "tab")))}});
    }));
    routes.push_back(requiredParameterRoute("/linkery/:username", "linkeryPublic", "linkeryPublicScreenLib",
                                            "LinkeryPublicScreen", "username", "username"));
    routes.push_back(
        screenRoute("/affiliate", "affiliate", "AffiliateDashboardScreen", {"affiliateDashboardScreenLib"}));
    routes.push_back(screenRoute("/settings", "settings", "SettingsScreen", {"settingsScreenLib"}));
    routes.push_back(
        screenRoute("/settings/usage", "settingsUsage", "SettingsUsageScreen", {"settingsUsageScreenLib"}));
    routes.push_back(
        screenRoute("/settings/privacy", "settingsPrivacy", "PrivacyTelemetryScreen", {"privacyTelemetryScreenLib"}));
    routes.push_back(screenRoute("/notification-settings", "notificationSettings", "NotificationSettingsScreen",
                                 {"notificationSettingsScreenLib"}));
    routes.push_back(screenRoute("/profile", "profile", "ProfileSetupScreen", {"profileSetupScreenLib"}));
    routes.push_back(screenRoute("/tools/vault", "vault", "VaultScreen", {"vaultScreenLib"}));
    routes.push_back(
        screenRoute("/tools/vault/setup", "zkSetup", "ZeroKnowledgeSetupScreen", {"zeroKnowledgeSetupScreenLib"}));
    routes.push_back(screenRoute("/tools/vault/recovery", "zkRecovery", "ZeroKnowledgeRecoveryScreen",
                                 {"zeroKnowledgeRecoveryScreenLib"}));
    routes.push_back(screenRoute("/tools/signatures", "signatures", "SignaturesScreen", {"signaturesScreenLib"}));
    routes.push_back(screenRoute("/tools/digital-ids", "digitalIds", "DigitalIdsScreen", {"digitalIdsScreenLib"}));
    routes.push_back(
        route("/tools/digital-ids/file", "digitalIdFile", {"digitalIdFileScreenLib"}, [](const RouteState& state) {
            const nlohmann::json& extra = state.extra.plainValue();
            return screen("DigitalIdFileScreen",
                          {{"path", extra.is_string() ? extra.get<std::string>() : std::string()}});
        }));
    routes.push_back(route(
        "/tools/signature-requests", "signatureRequests", {"signatureRequestsScreenLib"}, [](const RouteState& state) {
            return screen("SignatureRequestsScreen",
                          {{"requestId", text::text(queryParameter(state, "requestId"))},
                           {"tab", queryParameter(state, "tab") == "received" ? "received" : "sent"}});
        }));
    routes.push_back(route(
        "/sign/:requestId", "publicSignatureSign", {"publicSignatureEntryScreenLib"}, [](const RouteState& state) {
            return screen("PublicSignatureEntryScreen", {{"requestId", pathParameterOrEmpty(state, "requestId")},
                                                         {"token", text::text(queryParameter(state, "token"))},
                                                         {"session", text::text(queryParameter(state, "session"))}});
        }));
    routes.push_back(route("/verify-signature/:requestId", "publicSignatureVerify", {"signatureVerificationScreenLib"},
                           [](const RouteState& state) {
                               return screen("SignatureVerificationScreen",
                                             {{"requestId", pathParameterOrEmpty(state, "requestId")},
                                              {"expectedHash", text::text(queryParameter(state, "hash"))}});
                           }));
    routes.push_back(screenRoute("/tools/bulk-signature-send", "bulkSignatureSend", "BulkSignatureSendScreen",
                                 {"bulkSignatureSendScreenLib"}));
    routes.push_back(screenRoute("/tools/signature-templates", "signatureTemplates", "SignatureTemplatesScreen",
                                 {"signatureTemplatesScreenLib"}));
    routes.push_back(screenRoute("/tools/sequential-signing", "sequentialSigning", "SequentialSigningScreen",
                                 {"sequentialSigningScreenLib"}));
    routes.push_back(route("/tools/sign-document", "signDocument", {"signDocumentScreenLib"},
                           pdfDocumentScreen("SignDocumentScreen")));
    routes.push_back(
        route("/tools/edit-document", "editDocument", {"pdfEditorScreenLib"}, pdfDocumentScreen("PdfEditorScreen")));
    return routes;
}

}  // namespace quorvel::router
