#include "core/router_tables/app_route_table.h"

#include "core/router/route_extra_readers.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router {
namespace {

using namespace tables;
namespace text = parameter_text;

const RouteOptions kShell{.shell = Shell::restoring};

ScreenSpec documentCameraScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const nlohmann::json& captureMode = extraEntry(extra, "captureMode");
    const nlohmann::json& scanMode = extraEntry(extra, "scanMode");
    return screen("DocumentCameraScreen",
                  {{"captureMode", extraMember(captureMode, {"auto", "manual"}).value_or("manual")},
                   {"scanMode", extraMember(scanMode, {"document", "batch", "book", "whiteboard", "receipt", "idCard",
                                                       "passport", "businessCard", "object3d", "measure"})
                                    .value_or("document")}});
}

ScreenSpec emailComposeScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    return screen("EmailComposeScreen",
                  {{"documentIds", text::textList(stringListFromExtra(extraEntry(extra, "documentIds")))},
                   {"accountId", extraTextValue(extra, "accountId")},
                   {"replyToMessageId", extraTextValue(extra, "replyToMessageId")},
                   {"to", extraTextValue(extra, "to")},
                   {"subject", extraTextValue(extra, "subject")},
                   {"quotedFrom", extraTextValue(extra, "quotedFrom")}});
}

// Opened without both ids (a typed location carries no extra), the message page goes to the import page.
std::optional<std::string> emailMessageRedirect(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    if (extraText(extra, "accountId") && extraText(extra, "messageId")) {
        return std::nullopt;
    }
    return "/tools/email-connect/import";
}

ScreenSpec designStudioHomeScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const nlohmann::json& category = extraEntry(extra, "category");
    return screen("DesignStudioHomeScreen",
                  {{"category",
                    text::text(extraMember(category, {"logo", "flyer", "poster", "socialPost", "story", "businessCard",
                                                      "thumbnail", "invitation", "banner", "presentation", "menu",
                                                      "certificate", "ticket", "priceList", "resume"}))},
                   {"query", extraTextValue(extra, "query")}});
}

ScreenSpec studioFlyerLabScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    return screen("StudioFlyerLabScreen", {{"project", text::entry(extra, "project")},
                                           {"category", extraTextValue(extra, "category")},
                                           {"prompt", extraTextValue(extra, "prompt")},
                                           {"voiceBrief", extraTextValue(extra, "voiceBrief")},
                                           {"studioResponse", extraTextValue(extra, "studioResponse")}});
}

}  // namespace

std::vector<RouteDef> captureAndStudioRoutes() {
    std::vector<RouteDef> routes;
    routes.push_back(screenRoute("/tools/scan", "scan", "ScannerScreen", {}));
    routes.push_back(
        screenRoute("/tools/book-scanner", "bookScanner", "BookScannerCameraScreen", {"bookScannerCameraScreenLib"}));
    routes.push_back(
        route("/tools/document-camera", "documentCamera", {"documentCameraScreenLib"}, documentCameraScreen));
    routes.push_back(screenRoute("/tools/3d-scanner", "threeDScanner", "ArCaptureScreen", {"arCaptureScreenLib"},
                                 {.redirect = alwaysTo("/tools/scan")}));
    routes.push_back(screenRoute("/tools/measure", "measureAr", "ArMeasureScreen", {"arMeasureScreenLib"}));
    routes.push_back(
        route("/tools/measure/photo", "measurePhoto", {"photoMeasureScreenLib"}, [](const RouteState& state) {
            ScreenSpec spec = screen("PhotoDimensionScreen", {{"photo", text::object(state.extra)}});
            spec.object = state.extra;
            return spec;
        }));

    routes.push_back(
        screenRoute("/tools/email-connect", "emailConnect", "EmailConnectScreen", {"emailConnectScreenLib"}, kShell));
    routes.push_back(route("/tools/email-connect/compose", "emailConnectCompose", {"emailComposeScreenLib"},
                           emailComposeScreen, kShell));
    routes.push_back(route(
        "/tools/email-connect/import", "emailConnectImport", {"emailImportScreenLib"},
        [](const RouteState& state) {
            return screen("EmailImportScreen", {{"accountId", extraTextValue(extraMap(state.extra), "accountId")}});
        },
        kShell));
    routes.push_back(route("/tools/email-connect/message", "emailConnectMessage", {"emailMessageScreenLib"},
                           [](const RouteState& state) {
                               const nlohmann::json& extra = extraMap(state.extra);
                               return screen("EmailMessageScreen", {{"accountId", extraTextValue(extra, "accountId")},
                                                                    {"messageId", extraTextValue(extra, "messageId")}});
                           },
                           {.shell = Shell::restoring, .redirect = emailMessageRedirect}));
    routes.push_back(screenRoute("/tools/email-connect/templates", "emailConnectTemplates", "EmailTemplatesScreen",
                                 {"emailTemplatesScreenLib"}, kShell));

    routes.push_back(
        screenRoute("/tools/schedule", "schedule", "ScheduleDashboardScreen", {"scheduleDashboardScreenLib"}, kShell));
    routes.push_back(route(
        "/tools/schedule/event-type", "scheduleEventType", {"scheduleEventTypeEditorScreenLib"},
        [](const RouteState& state) {
            const nlohmann::json& extra = extraMap(state.extra);
            return screen("ScheduleEventTypeEditorScreen", {{"hostSlug", extraText(extra, "hostSlug").value_or("")},
                                                            {"event", text::entry(extra, "event")}});
        },
        kShell));

    routes.push_back(route(
        "/tools/studio", "studio", {"quorvelStudioScreenLib"},
        [](const RouteState& state) {
            return screen("QuorvelStudioScreen",
                          {{"openBrandKit", text::flag(extraBool(extraMap(state.extra), "openBrandKit") == true)}});
        },
        kShell));
    routes.push_back(
        route("/tools/studio/design", "studioDesign", {"designStudioHomeScreenLib"}, designStudioHomeScreen, kShell));
    // Before "/tools/studio/design/:designId".
    routes.push_back(route(
        "/tools/studio/design/file/:documentId", "studioDesignFile", {"designStudioHomeScreenLib"},
        [](const RouteState& state) {
            return screen("DesignFileLoaderScreen", {{"documentId", pathParameterOrEmpty(state, "documentId")},
                                                     {"print", text::flag(queryParameter(state, "print") == "1")}});
        },
        kShell));
    routes.push_back(route(
        "/tools/studio/design/:designId", "studioDesignEditor", {"designStudioHomeScreenLib"},
        [](const RouteState& state) {
            return screen("DesignEditorLoaderScreen", {{"designId", pathParameterOrEmpty(state, "designId")}});
        },
        kShell));
    routes.push_back(screenRoute("/tools/studio/print-orders", "studioPrintOrders", "DesignPrintOrdersScreen",
                                 {"designPrintOrdersScreenLib"}, {.redirect = alwaysTo("/tools/studio/design")}));
    routes.push_back(screenRoute("/tools/studio/content-calendar", "studioContentCalendar",
                                 "DesignContentCalendarScreen", {"designContentCalendarScreenLib"},
                                 {.redirect = alwaysTo("/tools/studio/design")}));
    routes.push_back(
        route("/tools/studio/flyer-lab", "studioFlyerLab", {"studioFlyerLabScreenLib"}, studioFlyerLabScreen, kShell));
    routes.push_back(route(
        "/tools/studio/one-pager", "studioOnePager", {"onePagerEditorScreenLib"},
        [](const RouteState& state) {
            return screen("OnePagerEditorScreen", {{"presetId", extraTextValue(extraMap(state.extra), "presetId")}});
        },
        kShell));
    routes.push_back(screenRoute("/tools/studio/logo-gallery", "studioLogoGallery", "StudioLogoGalleryScreen",
                                 {"studioLogoGalleryScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/flyer-gallery", "studioFlyerGallery", "StudioFlyerGalleryScreen",
                                 {"studioFlyerGalleryScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/background-remove", "studioBackgroundRemove", "BackgroundRemoveScreen",
                                 {"studioQuickToolsScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/branded-qr", "studioBrandedQr", "BrandedQrScreen",
                                 {"studioQuickToolsScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/watermark", "studioWatermark", "WatermarkScreen",
                                 {"studioQuickToolsScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/reference-design", "studioReferenceDesign", "ReferenceDesignScreen",
                                 {"studioStockMediaScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/stock-photos", "studioStockPhotos", "StockPhotosScreen",
                                 {"studioStockMediaScreenLib"}, kShell));
    routes.push_back(screenRoute("/tools/studio/stock-icons", "studioStockIcons", "StockIconsScreen",
                                 {"studioStockMediaScreenLib"}, kShell));
    return routes;
}

}  // namespace quorvel::router
