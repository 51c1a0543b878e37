#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include "core/router/viewer_navigation_memo.h"
#include "core/router_tables/route_extra_objects.h"
#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;
using nlohmann::json;

class DocumentAndViewerRoutesTest : public RouteTableFixture {};

const Parameters kImageEditorDefaults = {
    {"path", kNone}, {"name", kNone}, {"bytes", kNone}, {"panel", "adjust"}, {"removeBackground", "false"}};

TEST_F(DocumentAndViewerRoutesTest, EveryRowInRegistrationOrder) {
    const std::vector<RouteRow> rows = {
        {"/tools/agents", "agents", "AgentsScreen", lib("agentsScreenLib")},
        {"/tools/agents/marketplace", "agentMarketplace", "AgentMarketplaceScreen", lib("agentMarketplaceScreenLib")},
        {"/submit/:token",
         "packSubmissionUpload",
         "PackSubmissionUploadScreen",
         lib("packSubmissionUploadScreenLib"),
         {{"token", "t0k"}},
         "/submit/t0k"},
        {"/tools/verify", "verify", "VerificationScreen", lib("verificationScreenLib")},
        {"/tools/scan-edit",
         "scanEdit",
         "ScanEditScreen",
         lib("scanEditScreenLib"),
         {{"paths", "[]"},
          {"plainPhotos", "false"},
          {"scanMode", kNone},
          {"reelwickDraftId", kNone},
          {"webPageBytes", "{}"},
          {"originalPaths", kNone},
          {"ops", kNone}},
         "",
         "/tools/scan"},
        {"/tools/document-preview",
         "documentPreview",
         "DocumentPreviewScreen",
         lib("documentPreviewScreenLib"),
         {{"type", "images"},
          {"paths", kNone},
          {"path", kNone},
          {"name", kNone},
          {"scanMode", kNone},
          {"draftDocumentId", kNone},
          {"bytes", kNone}}},
        {"/documents", "documents", "DocumentsScreen", lib("documentsScreenLib"), {{"selectMode", "false"}}},
        {"/trash", "trash", "TrashScreen", lib("trashScreenLib")},
        {"/search", "search", "SearchScreen", lib("searchScreenLib")},
        {"/document/:id",
         "document",
         "DocumentDetailScreen",
         lib("documentDetailScreenLib"),
         {{"documentId", "d1"}},
         "/document/d1"},
        {"/cellarine/:id",
         "cellarine",
         "CellarineScreen",
         lib("cellarineScreenLib"),
         {{"roomId", "room 5"}},
         "/cellarine/room%205"},
        {"/not-on-this-device",
         "notOnThisPlatform",
         "WebUnavailableScreen",
         {},
         {{"title", "Page not found"}, {"message", "This page doesn't exist or has moved."}, {"icon", "notFound"}}},
        {"/tools/ai-assistant", "aiAssistant", "AiAssistantScreen", lib("homeScreenLib")},
        {"/tools/ai-generator", "aiGenerator", "AIGeneratorScreen", libShell("aiGeneratorScreenLib")},
        {"/tools/ai-document-explainer", "documentExplainer", "DocumentExplainerScreen",
         lib("documentExplainerScreenLib")},
        {"/tools/ai-reply-generator", "replyGenerator", "ReplyGeneratorScreen", lib("replyGeneratorScreenLib")},
        {"/tools/form-filler", "formFiller", "FormFillerScreen", lib("formFillerScreenLib")},
        {"/tools/translator", "translator", "TranslatorScreen", lib("translatorScreenLib")},
        {"/tools/redline",
         "redline",
         "RedlineCompareScreen",
         lib("redlineCompareScreenLib"),
         {{"original", kNone}, {"revised", kNone}}},
        {"/tools/smart-analysis/:id",
         "smartAnalysis",
         "SmartAnalysisScreen",
         lib("smartAnalysisScreenLib"),
         {{"id", "s1"}, {"text", ""}, {"title", kNone}},
         "/tools/smart-analysis/s1"},
        {"/tools/pdf", "pdfTools", "PdfToolsScreen", lib("pdfToolsScreenLib"), {{"start", kNone}}},
        {"/tools/privacy",
         "privacyRedaction",
         "PrivacyRedactionScreen",
         lib("privacyRedactionScreenLib"),
         {{"launch", kNone}}},
        {"/office-viewer",
         "officeViewer",
         "OfficeViewerScreen",
         libFonts("officeViewerScreenLib"),
         {{"url", ""}, {"title", "Document Preview"}, {"mimeType", kNone}}},
        {"/image-viewer",
         "imageViewer",
         "ImageViewerScreen",
         lib("imageViewerScreenLib"),
         {{"urls", "[]"}, {"initialIndex", "0"}, {"title", kNone}}},
        // Opened without a document: the error screen, still behind its gate.
        {"/doc-text-editor", "docTextEditor", "ErrorRedirectScreen", libFonts("docTextEditorScreenLib")},
        {"/explorer", "explorer", "ExplorerScreen", lib("explorerScreenLib")},
        {"/explorer/access", "folderAccess", "FolderAccessScreen", lib("folderAccessScreenLib")},
        {"/viewer/organize-pages", "viewerPageOrganizer", "ErrorRedirectScreen", lib("viewerPageOrganizerScreenLib")},
        {"/viewer/recents", "recentDocuments", "RecentDocumentsScreen", lib("recentDocumentsScreenLib")},
        {"/viewer",
         "universalViewer",
         "ReaderShell",
         {"deferred:documentCanvasSurfaceLib", "deferred:readerShellLib", "deferred:universalViewerScreenLib",
          "documentFonts"},
         {{"source", kNone}, {"batch", kNone}}},
        {"/pdf-viewer", "pdfViewer", "PdfRouteViewer", lib("pdfRouteViewerLib"), {{"source", kNone}}},
        {"/pdf_viewer", "pdfViewer_underscore", "PdfRouteViewer", lib("pdfRouteViewerLib"), {{"source", kNone}}},
        {"/tools/image-editor", "imageEditor", "ImageEditorScreen", lib("imageEditorScreenLib"), kImageEditorDefaults},
        {"/tools/remove-background",
         "removeBackground",
         "ImageEditorScreen",
         lib("imageEditorScreenLib"),
         {{"path", kNone}, {"name", kNone}, {"bytes", kNone}, {"panel", "background"}, {"removeBackground", "true"}}},
    };
    expectTable(documentAndViewerRoutes(), rows);
}

TEST_F(DocumentAndViewerRoutesTest, ScanEditNeedsPageImages) {
    struct Case {
        const char* name;
        json extra;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"no extra", nullptr, false},
        {"empty list", {{"paths", json::array()}}, false},
        {"no texts in the list", {{"paths", json::array({1, nullptr})}}, false},
        {"not a list", {{"paths", "a.jpg"}}, false},
        {"one page", {{"paths", json::array({"a.jpg"})}}, true},
    };
    for (const Case& c : cases) {
        const NavigationResolution resolution = open("/tools/scan-edit", plainExtra(c.extra));
        EXPECT_EQ(resolution.state.name, c.opens ? "scanEdit" : "scan") << c.name;
    }
}

TEST_F(DocumentAndViewerRoutesTest, ScanEditReadsEveryEntry) {
    const json extra = {
        {"paths", json::array({"p1.jpg", 3, "p2.jpg"})},
        {"plainPhotos", true},
        {"scanMode", "book"},
        {"reelwickDraftId", "r1"},
        {"webPageBytes", {{"a", json::array({1, 2})}, {"bad", json::array({300})}, {"b", json::binary({9})}}},
        {"originalPaths", json::array({"o1.jpg"})},
        {"ops",
         {{"0", json::array({{{"op", "crop"}}, "drop me", {{"op", "rotate"}}})},
          {"1", "not a list"},
          {"x", json::array({{{"op", "keyed by text"}}})},
          {"02", json::array()},
          {"-3", json::array()}}},
    };
    EXPECT_EQ(screenAt("/tools/scan-edit", plainExtra(extra)).parameters,
              (Parameters{{"paths", R"(["p1.jpg","p2.jpg"])"},
                          {"plainPhotos", "true"},
                          {"scanMode", "book"},
                          {"reelwickDraftId", "r1"},
                          {"webPageBytes", R"({"a":"bytes:2","b":"bytes:1"})"},
                          {"originalPaths", R"(["o1.jpg"])"},
                          {"ops", R"({"-3":[],"0":[{"op":"crop"},{"op":"rotate"}]})"}}));

    const ScreenSpec other = screenAt("/tools/scan-edit", plainExtra({{"paths", json::array({"p.jpg"})},
                                                                      {"plainPhotos", "true"},
                                                                      {"originalPaths", json::array()},
                                                                      {"ops", json::array()},
                                                                      {"webPageBytes", "x"}}));
    EXPECT_EQ(parameterOf(other, "plainPhotos"), "false");
    EXPECT_EQ(parameterOf(other, "originalPaths"), kNone);
    EXPECT_EQ(parameterOf(other, "ops"), kNone);
    EXPECT_EQ(parameterOf(other, "webPageBytes"), "{}");
}

TEST_F(DocumentAndViewerRoutesTest, DocumentPreviewTakesTheExtraBeforeTheQuery) {
    const std::string location = "/tools/document-preview?type=pdf&scanMode=receipt&draftDocumentId=q1";
    EXPECT_EQ(screenAt(location).parameters, (Parameters{{"type", "pdf"},
                                                         {"paths", kNone},
                                                         {"path", kNone},
                                                         {"name", kNone},
                                                         {"scanMode", "receipt"},
                                                         {"draftDocumentId", "q1"},
                                                         {"bytes", kNone}}));
    const json extra = {{"type", "scan"},
                        {"paths", json::array({"a.png"})},
                        {"path", "/tmp/a.pdf"},
                        {"name", "a.pdf"},
                        {"scanMode", "document"},
                        {"draftDocumentId", "e1"},
                        {"bytes", json::array({37, 80, 68, 70})}};
    EXPECT_EQ(screenAt(location, plainExtra(extra)).parameters, (Parameters{{"type", "scan"},
                                                                            {"paths", R"(["a.png"])"},
                                                                            {"path", "/tmp/a.pdf"},
                                                                            {"name", "a.pdf"},
                                                                            {"scanMode", "document"},
                                                                            {"draftDocumentId", "e1"},
                                                                            {"bytes", "bytes:4"}}));
    // An entry of another kind falls back to the query.
    EXPECT_EQ(parameterOf(screenAt(location, plainExtra({{"type", 5}})), "type"), "pdf");
}

TEST_F(DocumentAndViewerRoutesTest, SelectModeOnlyForTheExactTextTrue) {
    struct Case {
        const char* location;
        const char* selectMode;
    };
    for (const Case& c : std::vector<Case>{{"/documents?selectMode=true", "true"},
                                           {"/documents?selectMode=1", "false"},
                                           {"/documents?selectMode=TRUE", "false"},
                                           {"/documents?selectMode=", "false"}}) {
        EXPECT_EQ(parameterOf(screenAt(c.location), "selectMode"), c.selectMode) << c.location;
    }
}

TEST_F(DocumentAndViewerRoutesTest, NotOnThisDeviceLooksThePlaceUp) {
    RouteTableDependencies dependencies;
    dependencies.destinationLookup = [](std::string_view id) -> std::optional<UnavailableDestination> {
        if (id != "phone-camera") {
            return std::nullopt;
        }
        return UnavailableDestination{"Camera", "camera", false, PlatformBlock::mobileOnly};
    };
    RouterSettings settings;
    settings.routes = documentAndViewerRoutes(dependencies);
    const AppRouter router(std::move(settings), scheduler_);

    const ScreenSpec known = router.resolve("/not-on-this-device?place=phone-camera").screen;
    EXPECT_EQ(known.screen, "WebUnavailableScreen");
    EXPECT_EQ(parameterOf(known, "title"), "Camera");
    EXPECT_EQ(parameterOf(known, "message"), "Camera needs a phone or tablet — it isn't available on this device.");
    EXPECT_EQ(parameterOf(known, "icon"), "camera");

    for (const char* location : {"/not-on-this-device?place=unknown", "/not-on-this-device"}) {
        const ScreenSpec missing = router.resolve(location).screen;
        EXPECT_EQ(parameterOf(missing, "title"), "Page not found") << location;
        EXPECT_EQ(parameterOf(missing, "message"), "This page doesn't exist or has moved.") << location;
    }
}

TEST_F(DocumentAndViewerRoutesTest, RedlineSidesNeedTheirText) {
    const ScreenSpec both = screenAt(
        "/tools/redline", plainExtra({{"originalText", "old"}, {"originalLabel", "v1"}, {"revisedText", "new"}}));
    EXPECT_EQ(both.parameters, (Parameters{{"original", R"({"label":"v1","text":"old"})"},
                                           {"revised", R"({"label":"Revised","text":"new"})"}}));
    const ScreenSpec emptyOriginal =
        screenAt("/tools/redline", plainExtra({{"originalText", ""}, {"revisedText", "new"}, {"revisedLabel", "v2"}}));
    EXPECT_EQ(emptyOriginal.parameters,
              (Parameters{{"original", kNone}, {"revised", R"({"label":"v2","text":"new"})"}}));
}

TEST_F(DocumentAndViewerRoutesTest, SmartAnalysisReadsItsTexts) {
    EXPECT_EQ(screenAt("/tools/smart-analysis/s1", plainExtra({{"text", "body"}, {"title", "Q3"}})).parameters,
              (Parameters{{"id", "s1"}, {"text", "body"}, {"title", "Q3"}}));
}

TEST_F(DocumentAndViewerRoutesTest, TypedExtrasAreForwarded) {
    struct PdfToolsStart {};
    const RouteExtra start = RouteExtra::object(std::make_shared<const PdfToolsStart>());
    const ScreenSpec tools = screenAt("/tools/pdf", start);
    EXPECT_EQ(parameterOf(tools, "start"), "extra:object");
    ASSERT_TRUE(tools.object.has_value());
    EXPECT_TRUE(std::any_cast<RouteExtra>(tools.object).as<PdfToolsStart>());
    // A plain map is no start operation.
    EXPECT_EQ(parameterOf(screenAt("/tools/pdf", plainExtra({{"op", "merge"}})), "start"), kNone);

    // The privacy tool reads its launch from any extra.
    EXPECT_EQ(parameterOf(screenAt("/tools/privacy", plainExtra({{"documentId", "d1"}})), "launch"), "extra:object");
    EXPECT_EQ(parameterOf(screenAt("/tools/privacy", start), "launch"), "extra:object");
}

TEST_F(DocumentAndViewerRoutesTest, OfficeViewerDefaultsAndFileTypeCheck) {
    EXPECT_EQ(screenAt("/office-viewer", plainExtra({{"url", "https://x/y.docx"},
                                                     {"title", "Report"},
                                                     {"mimeType", "application/msword"},
                                                     {"fileType", "docx"}}))
                  .parameters,
              (Parameters{{"url", "https://x/y.docx"}, {"title", "Report"}, {"mimeType", "application/msword"}}));
    EXPECT_EQ(screenAt("/office-viewer", plainExtra({{"fileType", 3}})).screen, "ErrorRedirectScreen");
}

TEST_F(DocumentAndViewerRoutesTest, ImageViewerIndexIsAnInteger) {
    struct Case {
        json index;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{2, "2"}, {2.9, "2"}, {-1.5, "-1"}, {"3", "0"}, {nullptr, "0"}}) {
        const ScreenSpec spec =
            screenAt("/image-viewer", plainExtra({{"urls", json::array({"a", "b", "c"})}, {"initialIndex", c.index}}));
        EXPECT_EQ(parameterOf(spec, "initialIndex"), c.expected) << c.index;
        EXPECT_EQ(parameterOf(spec, "urls"), R"(["a","b","c"])");
    }
}

TEST_F(DocumentAndViewerRoutesTest, DocTextEditorNeedsADocument) {
    const auto document = std::make_shared<const extras::Document>(extras::Document{"d1", "Notes"});
    const ScreenSpec spec = screenAt("/doc-text-editor", RouteExtra::object(document));
    EXPECT_EQ(spec.screen, "DocTextEditorScreen");
    EXPECT_EQ(spec.parameters, (Parameters{{"document", "object:Document"}}));
    EXPECT_EQ(std::any_cast<RouteExtra>(spec.object).as<extras::Document>(), document);

    EXPECT_EQ(screenAt("/doc-text-editor", plainExtra({{"id", "d1"}})).screen, "ErrorRedirectScreen");
    EXPECT_EQ(screenAt("/doc-text-editor", RouteExtra::object(std::make_shared<const extras::CorpusChatAsk>())).screen,
              "ErrorRedirectScreen");
}

TEST_F(DocumentAndViewerRoutesTest, PageOrganizerNeedsPdfBytes) {
    struct Case {
        const char* name;
        json extra;
        Parameters expected;  // empty: the error screen
    };
    const std::vector<Case> cases = {
        {"bytes", {{"pdfBytes", json::array({37, 80})}}, {{"pdfBytes", "bytes:2"}, {"fileName", "document.pdf"}}},
        {"binary and a name",
         {{"pdfBytes", json::binary({1, 2, 3})}, {"fileName", "a.pdf"}},
         {{"pdfBytes", "bytes:3"}, {"fileName", "a.pdf"}}},
        {"empty", {{"pdfBytes", json::array()}}, {}},
        {"out of range", {{"pdfBytes", json::array({256})}}, {}},
        {"absent", {{"fileName", "a.pdf"}}, {}},
    };
    for (const Case& c : cases) {
        const ScreenSpec spec = screenAt("/viewer/organize-pages", plainExtra(c.extra));
        if (c.expected.empty()) {
            EXPECT_EQ(spec.screen, "ErrorRedirectScreen") << c.name;
            EXPECT_TRUE(spec.parameters.empty()) << c.name;
        } else {
            EXPECT_EQ(spec.screen, "ViewerPageOrganizerScreen") << c.name;
            EXPECT_EQ(spec.parameters, c.expected) << c.name;
        }
    }
}

TEST_F(DocumentAndViewerRoutesTest, ViewerBuildsASourceOrABatch) {
    const ScreenSpec single =
        screenAt("/viewer?documentId=lib-7", plainExtra({{"path", "/home/ann/report.pdf"}, {"page", 3}}));
    EXPECT_EQ(parameterOf(single, "batch"), kNone);
    const ViewerRouteInput input = std::any_cast<ViewerRouteInput>(single.object);
    ASSERT_TRUE(input.source.has_value());
    EXPECT_EQ(input.source->renderMode, ViewerRenderMode::pdf);
    EXPECT_EQ(input.source->documentId, "lib-7");
    const json source = json::parse(parameterOf(single, "source"));
    EXPECT_EQ(source["renderMode"], "pdf");
    EXPECT_EQ(source["documentId"], "lib-7");
    EXPECT_EQ(source["focus"]["page"], 3);

    const ScreenSpec batch =
        screenAt("/viewer", plainExtra({{"paths", json::array({"/a/one.pdf", "/a/two.png"})}, {"names", {"One"}}}));
    EXPECT_EQ(parameterOf(batch, "source"), kNone);
    const json sources = json::parse(parameterOf(batch, "batch"));
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]["name"], "One");
    EXPECT_FALSE(sources[1].contains("name"));

    // A file no viewer body shows gives no source.
    EXPECT_EQ(parameterOf(screenAt("/viewer", plainExtra({{"path", "/a/archive.unknownext"}})), "source"), kNone);
}

TEST_F(DocumentAndViewerRoutesTest, ViewerReusesTheMemoForTheSameNavigation) {
    const RouteExtra extra = plainExtra({{"path", "/a/memo.pdf"}});
    const NavigationResolution first = open("/viewer", extra);
    const NavigationResolution again = open("/viewer", extra);
    EXPECT_EQ(std::any_cast<ViewerRouteInput>(first.screen.object).source,
              std::any_cast<ViewerRouteInput>(again.screen.object).source);
    // A new extra for another file resolves again.
    const NavigationResolution other = open("/viewer", plainExtra({{"path", "/a/other.png"}}));
    EXPECT_EQ(std::any_cast<ViewerRouteInput>(other.screen.object).source->renderMode, ViewerRenderMode::image);
}

TEST_F(DocumentAndViewerRoutesTest, PdfViewerSource) {
    struct Case {
        const char* name;
        json extra;
        std::string source;
    };
    const std::vector<Case> cases = {
        {"text", "/a/b.pdf", "/a/b.pdf"},
        {"map with path", {{"path", "/a/b.pdf"}, {"url", "https://x/b.pdf"}}, "/a/b.pdf"},
        {"map with url", {{"url", "https://x/b.pdf"}}, "https://x/b.pdf"},
        {"map without either", {{"name", "b.pdf"}}, kNone},
        {"list", json::array({"/a/b.pdf"}), kNone},
        {"none", nullptr, kNone},
    };
    for (const Case& c : cases) {
        for (const char* location : {"/pdf-viewer", "/pdf_viewer"}) {
            EXPECT_EQ(screenAt(location, plainExtra(c.extra)).parameters, (Parameters{{"source", c.source}}))
                << c.name << " at " << location;
        }
    }
}

TEST_F(DocumentAndViewerRoutesTest, ImageEditorPanelAndRemoval) {
    struct Case {
        json extra;
        Parameters expected;
    };
    const std::vector<Case> cases = {
        {{{"panel", "background"}, {"removeBackground", true}, {"path", "/a.png"}, {"name", "a.png"}},
         {{"path", "/a.png"},
          {"name", "a.png"},
          {"bytes", kNone},
          {"panel", "background"},
          {"removeBackground", "true"}}},
        {{{"panel", "crop"}, {"bytes", json::array({1, 2, 3})}},
         {{"path", kNone}, {"name", kNone}, {"bytes", "bytes:3"}, {"panel", "crop"}, {"removeBackground", "false"}}},
        {{{"panel", "Crop"}, {"removeBackground", "true"}}, kImageEditorDefaults},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenAt("/tools/image-editor", plainExtra(c.extra)).parameters, c.expected) << c.extra;
    }
}

}  // namespace
}  // namespace quorvel::router
