#include "core/router_tables/app_route_table.h"

#include <charconv>
#include <system_error>

#include "core/router/route_extra_readers.h"
#include "core/router/viewer_navigation_memo.h"
#include "core/router_tables/route_definition.h"
#include "core/router_tables/route_extra_objects.h"
#include "core/router_tables/screen_parameter_text.h"

namespace quorvel::router {
namespace {

using namespace tables;
namespace text = parameter_text;

// A list of texts, or none when it is empty.
std::string nonEmptyList(const std::vector<std::string>& values) {
    return values.empty() ? std::string(kNoValue) : text::textList(values);
}

// A map key naming an integer. Plain extras are JSON maps, whose keys are always texts, so an
// integer key arrives as its canonical decimal text ("0", "12", "-3").
bool isIntegerKey(const std::string& key) {
    std::int64_t value = 0;
    const auto* end = key.data() + key.size();
    const auto [ptr, error] = std::from_chars(key.data(), end, value);
    return error == std::errc() && ptr == end && std::to_string(value) == key;
}

// The editing steps of the scan editor: from each integer key whose value is a list, the list's
// maps; other entries and elements are dropped. None when "ops" is not a map.
std::string scanEditOps(const nlohmann::json& ops) {
    if (!ops.is_object()) {
        return std::string(kNoValue);
    }
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : ops.items()) {
        if (!isIntegerKey(key) || !value.is_array()) {
            continue;
        }
        nlohmann::json maps = nlohmann::json::array();
        for (const auto& element : value) {
            if (element.is_object()) {
                maps.push_back(element);
            }
        }
        kept[key] = std::move(maps);
    }
    return text::json(kept);
}

std::vector<std::string> scanEditPaths(const RouteState& state) {
    return stringListFromExtra(extraEntry(extraMap(state.extra), "paths"));
}

ScreenSpec scanEditScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    return screen("ScanEditScreen",
                  {{"paths", text::textList(scanEditPaths(state))},
                   {"plainPhotos", text::flag(extraBool(extra, "plainPhotos") == true)},
                   {"scanMode", extraTextValue(extra, "scanMode")},
                   {"reelwickDraftId", extraTextValue(extra, "reelwickDraftId")},
                   {"webPageBytes", text::byteMap(routeExtraByteMap(extraEntry(extra, "webPageBytes")))},
                   {"originalPaths", nonEmptyList(stringListFromExtra(extraEntry(extra, "originalPaths")))},
                   {"ops", scanEditOps(extraEntry(extra, "ops"))}});
}

// Without page images the scan editor has nothing to edit: back to the scanner.
std::optional<std::string> scanEditRedirect(const RouteState& state) {
    if (scanEditPaths(state).empty()) {
        return "/tools/scan";
    }
    return std::nullopt;
}

ScreenSpec documentPreviewScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const auto extraElseQuery = [&](const char* key) {
        if (auto value = extraText(extra, key)) {
            return value;
        }
        return queryParameter(state, key);
    };
    return screen("DocumentPreviewScreen", {{"type", extraElseQuery("type").value_or("images")},
                                            {"paths", nonEmptyList(stringListFromExtra(extraEntry(extra, "paths")))},
                                            {"path", extraTextValue(extra, "path")},
                                            {"name", extraTextValue(extra, "name")},
                                            {"scanMode", text::text(extraElseQuery("scanMode"))},
                                            {"draftDocumentId", text::text(extraElseQuery("draftDocumentId"))},
                                            {"bytes", text::bytes(routeExtraBytes(extraEntry(extra, "bytes")))}});
}

std::string redlineSide(const nlohmann::json& extra, std::string_view textKey, std::string_view labelKey,
                        std::string_view defaultLabel) {
    const auto side = redlineSideFromExtra(extra, textKey, labelKey, defaultLabel);
    if (!side) {
        return std::string(kNoValue);
    }
    return text::json({{"label", side->label}, {"text", side->text}});
}

ScreenSpec smartAnalysisScreen(const RouteState& state) {
    const auto id = requiredPathParameter(state, "id");
    if (!id) {
        return errorRedirectScreen();
    }
    const nlohmann::json& extra = extraMap(state.extra);
    return screen(
        "SmartAnalysisScreen",
        {{"id", *id}, {"text", extraText(extra, "text").value_or("")}, {"title", extraTextValue(extra, "title")}});
}

ScreenSpec officeViewerScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    // The file type is only checked: a value of another kind is a malformed navigation.
    const nlohmann::json& fileType = extraEntry(extra, "fileType");
    if (!fileType.is_null() && !fileType.is_string()) {
        return errorRedirectScreen();
    }
    return screen("OfficeViewerScreen", {{"url", extraText(extra, "url").value_or("")},
                                         {"title", extraText(extra, "title").value_or("Document Preview")},
                                         {"mimeType", extraTextValue(extra, "mimeType")}});
}

ScreenSpec imageViewerScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    return screen("ImageViewerScreen",
                  {{"urls", text::textList(stringListFromExtra(extraEntry(extra, "urls")))},
                   {"initialIndex", text::integer(routeExtraInt(extraEntry(extra, "initialIndex")).value_or(0))},
                   {"title", extraTextValue(extra, "title")}});
}

ScreenSpec docTextEditorScreen(const RouteState& state) {
    if (!state.extra.as<extras::Document>()) {
        return errorRedirectScreen();
    }
    ScreenSpec spec = screen("DocTextEditorScreen", {{"document", text::typedObject("Document")}});
    spec.object = state.extra;
    return spec;
}

ScreenSpec viewerPageOrganizerScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const auto bytes = routeExtraBytes(extraEntry(extra, "pdfBytes"));
    if (!bytes || bytes->empty()) {
        return errorRedirectScreen();
    }
    return screen("ViewerPageOrganizerScreen", {{"pdfBytes", text::bytes(bytes)},
                                                {"fileName", extraText(extra, "fileName").value_or("document.pdf")}});
}

ScreenSpec universalViewerScreen(const RouteState& state) {
    ViewerRouteInput input = viewerRouteInput(state, ViewerNavigationMemo::shared());
    std::string batch(kNoValue);
    if (input.batch) {
        nlohmann::ordered_json sources = nlohmann::ordered_json::array();
        for (const ViewerSource& source : *input.batch) {
            sources.push_back(text::viewerSourceJson(source));
        }
        batch = sources.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    ScreenSpec spec = screen("ReaderShell", {{"source", text::viewerSource(input.source)}, {"batch", batch}});
    spec.object = std::move(input);
    return spec;
}

// The PDF viewer's source: the extra itself when it is a text; from a map, its "path", else its "url".
ScreenSpec pdfRouteViewerScreen(const RouteState& state) {
    const nlohmann::json& extra = state.extra.plainValue();
    std::optional<std::string> source;
    if (extra.is_string()) {
        source = extra.get<std::string>();
    } else if (extra.is_object()) {
        source = extraText(extra, "path");
        if (!source) {
            source = extraText(extra, "url");
        }
    }
    return screen("PdfRouteViewer", {{"source", text::text(source)}});
}

ScreenSpec imageEditorScreen(const RouteState& state) {
    const nlohmann::json& extra = extraMap(state.extra);
    const auto panel = extraText(extra, "panel");
    std::string openPanel = "adjust";
    if (panel == "background" || panel == "crop") {
        openPanel = *panel;
    }
    return screen("ImageEditorScreen",
                  {{"path", extraTextValue(extra, "path")},
                   {"name", extraTextValue(extra, "name")},
                   {"bytes", text::bytes(routeExtraBytes(extraEntry(extra, "bytes")))},
                   {"panel", openPanel},
                   {"removeBackground", text::flag(extraBool(extra, "removeBackground") == true)}});
}

}  // namespace

std::vector<RouteDef> documentAndViewerRoutes(const RouteTableDependencies& dependencies) {
    std::vector<RouteDef> routes;
    routes.push_back(screenRoute("/tools/agents", "agents", "AgentsScreen", {"agentsScreenLib"}));
    routes.push_back(screenRoute("/tools/agents/marketplace", "agentMarketplace", "AgentMarketplaceScreen",
                                 {"agentMarketplaceScreenLib"}));
    routes.push_back(
        route("/submit/:token", "packSubmissionUpload", {"packSubmissionUploadScreenLib"}, [](const RouteState& state) {
            return screen("PackSubmissionUploadScreen", {{"token", pathParameterOrEmpty(state, "token")}});
        }));
    routes.push_back(screenRoute("/tools/verify", "verify", "VerificationScreen", {"verificationScreenLib"}));
    routes.push_back(
        route("/tools/scan-edit", "scanEdit", {"scanEditScreenLib"}, scanEditScreen, {.redirect = scanEditRedirect}));
    routes.push_back(
        route("/tools/document-preview", "documentPreview", {"documentPreviewScreenLib"}, documentPreviewScreen));
    routes.push_back(route("/documents", "documents", {"documentsScreenLib"}, [](const RouteState& state) {
        return screen("DocumentsScreen", {{"selectMode", text::flag(queryParameter(state, "selectMode") == "true")}});
    }));
    routes.push_back(screenRoute("/trash", "trash", "TrashScreen", {"trashScreenLib"}));
    routes.push_back(screenRoute("/search", "search", "SearchScreen", {"searchScreenLib"}));
    routes.push_back(requiredParameterRoute("/document/:id", "document", "documentDetailScreenLib",
                                            "DocumentDetailScreen", "id", "documentId"));
    routes.push_back(
        requiredParameterRoute("/cellarine/:id", "cellarine", "cellarineScreenLib", "CellarineScreen", "id", "roomId"));
    UnavailableDestinationLookup lookup = dependencies.destinationLookup;
    if (!lookup) {
        lookup = [](std::string_view) -> std::optional<UnavailableDestination> { return std::nullopt; };
    }
    routes.push_back(route("/not-on-this-device", "notOnThisPlatform", {},
                           notOnThisDeviceRouteBuilder(std::move(lookup), dependencies.texts)));
    routes.push_back(screenRoute("/tools/ai-assistant", "aiAssistant", "AiAssistantScreen", {"homeScreenLib"}));
    routes.push_back(screenRoute("/tools/ai-generator", "aiGenerator", "AIGeneratorScreen", {"aiGeneratorScreenLib"},
                                 {.shell = Shell::restoring}));
    routes.push_back(screenRoute("/tools/ai-document-explainer", "documentExplainer", "DocumentExplainerScreen",
                                 {"documentExplainerScreenLib"}));
    routes.push_back(screenRoute("/tools/ai-reply-generator", "replyGenerator", "ReplyGeneratorScreen",
                                 {"replyGeneratorScreenLib"}));
    routes.push_back(screenRoute("/tools/form-filler", "formFiller", "FormFillerScreen", {"formFillerScreenLib"}));
    routes.push_back(screenRoute("/tools/translator", "translator", "TranslatorScreen", {"translatorScreenLib"}));
    routes.push_back(route("/tools/redline", "redline", {"redlineCompareScreenLib"}, [](const RouteState& state) {
        const nlohmann::json& extra = extraMap(state.extra);
        return screen("RedlineCompareScreen",
                      {{"original", redlineSide(extra, "originalText", "originalLabel", "Original")},
                       {"revised", redlineSide(extra, "revisedText", "revisedLabel", "Revised")}});
    }));
    routes.push_back(
        route("/tools/smart-analysis/:id", "smartAnalysis", {"smartAnalysisScreenLib"}, smartAnalysisScreen));
    routes.push_back(route("/tools/pdf", "pdfTools", {"pdfToolsScreenLib"}, [](const RouteState& state) {
        ScreenSpec spec = screen("PdfToolsScreen", {{"start", text::object(state.extra)}});
        spec.object = state.extra;
        return spec;
    }));
    routes.push_back(
        route("/tools/privacy", "privacyRedaction", {"privacyRedactionScreenLib"}, [](const RouteState& state) {
            // The privacy tool reads its launch from the extra itself, whatever its kind.
            ScreenSpec spec =
                screen("PrivacyRedactionScreen",
                       {{"launch", state.extra.isNone() ? std::string(kNoValue) : std::string(kExtraObjectValue)}});
            spec.object = state.extra;
            return spec;
        }));
    routes.push_back(route("/office-viewer", "officeViewer", {"officeViewerScreenLib"}, officeViewerScreen,
                           {.documentFonts = true}));
    routes.push_back(route("/image-viewer", "imageViewer", {"imageViewerScreenLib"}, imageViewerScreen));
    routes.push_back(route("/doc-text-editor", "docTextEditor", {"docTextEditorScreenLib"}, docTextEditorScreen,
                           {.documentFonts = true}));
    routes.push_back(screenRoute("/explorer", "explorer", "ExplorerScreen", {"explorerScreenLib"}));
    routes.push_back(screenRoute("/explorer/access", "folderAccess", "FolderAccessScreen", {"folderAccessScreenLib"}));
    routes.push_back(route("/viewer/organize-pages", "viewerPageOrganizer", {"viewerPageOrganizerScreenLib"},
                           viewerPageOrganizerScreen));
    routes.push_back(
        screenRoute("/viewer/recents", "recentDocuments", "RecentDocumentsScreen", {"recentDocumentsScreenLib"}));
    routes.push_back(route("/viewer", "universalViewer",
                           {"documentCanvasSurfaceLib", "readerShellLib", "universalViewerScreenLib"},
                           universalViewerScreen, {.documentFonts = true}));
    routes.push_back(route("/pdf-viewer", "pdfViewer", {"pdfRouteViewerLib"}, pdfRouteViewerScreen));
    routes.push_back(route("/pdf_viewer", "pdfViewer_underscore", {"pdfRouteViewerLib"}, pdfRouteViewerScreen));
    routes.push_back(route("/tools/image-editor", "imageEditor", {"imageEditorScreenLib"}, imageEditorScreen));
    routes.push_back(
        route("/tools/remove-background", "removeBackground", {"imageEditorScreenLib"}, [](const RouteState&) {
            return screen("ImageEditorScreen", {{"path", std::string(kNoValue)},
                                                {"name", std::string(kNoValue)},
                                                {"bytes", std::string(kNoValue)},
                                                {"panel", "background"},
                                                {"removeBackground", text::flag(true)}});
        }));
    return routes;
}

}  // namespace quorvel::router
