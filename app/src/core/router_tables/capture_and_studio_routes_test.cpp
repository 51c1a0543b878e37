#include "core/router_tables/app_route_table.h"

#include <gtest/gtest.h>

#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using namespace testing;
using nlohmann::json;

class CaptureAndStudioRoutesTest : public RouteTableFixture {};

TEST_F(CaptureAndStudioRoutesTest, EveryRowInRegistrationOrder) {
    const std::vector<RouteRow> rows = {
        {"/tools/scan", "scan", "ScannerScreen"},
        {"/tools/book-scanner", "bookScanner", "BookScannerCameraScreen", lib("bookScannerCameraScreenLib")},
        {"/tools/document-camera",
         "documentCamera",
         "DocumentCameraScreen",
         lib("documentCameraScreenLib"),
         {{"captureMode", "manual"}, {"scanMode", "document"}}},
        {"/tools/3d-scanner", "threeDScanner", "ArCaptureScreen", lib("arCaptureScreenLib"), {}, "", "/tools/scan"},
        {"/tools/measure", "measureAr", "ArMeasureScreen", lib("arMeasureScreenLib")},
        {"/tools/measure/photo",
         "measurePhoto",
         "PhotoDimensionScreen",
         lib("photoMeasureScreenLib"),
         {{"photo", kNone}}},
        {"/tools/email-connect", "emailConnect", "EmailConnectScreen", libShell("emailConnectScreenLib")},
        {"/tools/email-connect/compose",
         "emailConnectCompose",
         "EmailComposeScreen",
         libShell("emailComposeScreenLib"),
         {{"documentIds", "[]"},
          {"accountId", kNone},
          {"replyToMessageId", kNone},
          {"to", kNone},
          {"subject", kNone},
          {"quotedFrom", kNone}}},
        {"/tools/email-connect/import",
         "emailConnectImport",
         "EmailImportScreen",
         libShell("emailImportScreenLib"),
         {{"accountId", kNone}}},
        {"/tools/email-connect/message",
         "emailConnectMessage",
         "EmailMessageScreen",
         libShell("emailMessageScreenLib"),
         {{"accountId", kNone}, {"messageId", kNone}},
         "",
         "/tools/email-connect/import"},
        {"/tools/email-connect/templates", "emailConnectTemplates", "EmailTemplatesScreen",
         libShell("emailTemplatesScreenLib")},
        {"/tools/schedule", "schedule", "ScheduleDashboardScreen", libShell("scheduleDashboardScreenLib")},
        {"/tools/schedule/event-type",
         "scheduleEventType",
         "ScheduleEventTypeEditorScreen",
         libShell("scheduleEventTypeEditorScreenLib"),
         {{"hostSlug", ""}, {"event", kNone}}},
        {"/tools/studio",
         "studio",
         "QuorvelStudioScreen",
         libShell("quorvelStudioScreenLib"),
         {{"openBrandKit", "false"}}},
        {"/tools/studio/design",
         "studioDesign",
         "DesignStudioHomeScreen",
         libShell("designStudioHomeScreenLib"),
         {{"category", kNone}, {"query", kNone}}},
        {"/tools/studio/design/file/:documentId",
         "studioDesignFile",
         "DesignFileLoaderScreen",
         libShell("designStudioHomeScreenLib"),
         {{"documentId", "abc"}, {"print", "false"}},
         "/tools/studio/design/file/abc"},
        {"/tools/studio/design/:designId",
         "studioDesignEditor",
         "DesignEditorLoaderScreen",
         libShell("designStudioHomeScreenLib"),
         {{"designId", "xyz"}},
         "/tools/studio/design/xyz"},
        {"/tools/studio/print-orders",
         "studioPrintOrders",
         "DesignPrintOrdersScreen",
         lib("designPrintOrdersScreenLib"),
         {},
         "",
         "/tools/studio/design"},
        {"/tools/studio/content-calendar",
         "studioContentCalendar",
         "DesignContentCalendarScreen",
         lib("designContentCalendarScreenLib"),
         {},
         "",
         "/tools/studio/design"},
        {"/tools/studio/flyer-lab",
         "studioFlyerLab",
         "StudioFlyerLabScreen",
         libShell("studioFlyerLabScreenLib"),
         {{"project", kNone},
          {"category", kNone},
          {"prompt", kNone},
          {"voiceBrief", kNone},
          {"studioResponse", kNone}}},
        {"/tools/studio/one-pager",
         "studioOnePager",
         "OnePagerEditorScreen",
         libShell("onePagerEditorScreenLib"),
         {{"presetId", kNone}}},
        {"/tools/studio/logo-gallery", "studioLogoGallery", "StudioLogoGalleryScreen",
         libShell("studioLogoGalleryScreenLib")},
        {"/tools/studio/flyer-gallery", "studioFlyerGallery", "StudioFlyerGalleryScreen",
         libShell("studioFlyerGalleryScreenLib")},
        {"/tools/studio/background-remove", "studioBackgroundRemove", "BackgroundRemoveScreen",
         libShell("studioQuickToolsScreenLib")},
        {"/tools/studio/branded-qr", "studioBrandedQr", "BrandedQrScreen", libShell("studioQuickToolsScreenLib")},
        {"/tools/studio/watermark", "studioWatermark", "WatermarkScreen", libShell("studioQuickToolsScreenLib")},
        {"/tools/studio/reference-design", "studioReferenceDesign", "ReferenceDesignScreen",
         libShell("studioStockMediaScreenLib")},
        {"/tools/studio/stock-photos", "studioStockPhotos", "StockPhotosScreen", libShell("studioStockMediaScreenLib")},
        {"/tools/studio/stock-icons", "studioStockIcons", "StockIconsScreen", libShell("studioStockMediaScreenLib")},
    };
    expectTable(captureAndStudioRoutes(), rows);
}

TEST_F(CaptureAndStudioRoutesTest, RedirectingRoutesNeverShowTheirScreen) {
    EXPECT_EQ(open("/tools/3d-scanner").state.name, "scan");
    EXPECT_EQ(open("/tools/studio/print-orders").state.name, "studioDesign");
    EXPECT_EQ(open("/tools/studio/content-calendar").state.name, "studioDesign");
    // Even with an extra.
    EXPECT_EQ(open("/tools/3d-scanner", plainExtra({{"scanMode", "object3d"}})).state.name, "scan");
}

TEST_F(CaptureAndStudioRoutesTest, EmailMessageNeedsBothIdsAsTexts) {
    struct Case {
        const char* name;
        json extra;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"both texts", {{"accountId", "a1"}, {"messageId", "m1"}}, true},
        {"both empty texts", {{"accountId", ""}, {"messageId", ""}}, true},
        {"message id missing", {{"accountId", "a1"}}, false},
        {"account id missing", {{"messageId", "m1"}}, false},
        {"message id a number", {{"accountId", "a1"}, {"messageId", 7}}, false},
        {"not a map", json::array({"a1", "m1"}), false},
    };
    for (const Case& c : cases) {
        const NavigationResolution resolution = open("/tools/email-connect/message", plainExtra(c.extra));
        if (c.opens) {
            EXPECT_EQ(resolution.chain.size(), 1u) << c.name;
            EXPECT_EQ(resolution.state.name, "emailConnectMessage") << c.name;
            EXPECT_EQ(parameterOf(resolution.screen, "messageId"), c.extra["messageId"].get<std::string>()) << c.name;
        } else {
            EXPECT_EQ(resolution.state.name, "emailConnectImport") << c.name;
        }
    }
}

TEST_F(CaptureAndStudioRoutesTest, DocumentCameraModesReadByName) {
    struct Case {
        json extra;
        const char* captureMode;
        const char* scanMode;
    };
    const std::vector<Case> cases = {
        {{{"captureMode", "auto"}, {"scanMode", "passport"}}, "auto", "passport"},
        {{{"captureMode", "manual"}, {"scanMode", "object3d"}}, "manual", "object3d"},
        {{{"captureMode", "Auto"}, {"scanMode", "Passport"}}, "manual", "document"},
        {{{"captureMode", 1}, {"scanMode", true}}, "manual", "document"},
        {{{"scanMode", "businessCard"}}, "manual", "businessCard"},
        {json::array(), "manual", "document"},
    };
    for (const Case& c : cases) {
        const ScreenSpec spec = screenAt("/tools/document-camera", plainExtra(c.extra));
        EXPECT_EQ(spec.parameters, (Parameters{{"captureMode", c.captureMode}, {"scanMode", c.scanMode}})) << c.extra;
    }
}

TEST_F(CaptureAndStudioRoutesTest, PhotoMeasureTakesATypedFileOnly) {
    struct LocalFile {
        std::string path;
    };
    const ScreenSpec typed = screenAt("/tools/measure/photo", RouteExtra::object(std::make_shared<const LocalFile>()));
    EXPECT_EQ(parameterOf(typed, "photo"), "extra:object");
    EXPECT_TRUE(typed.object.has_value());
    EXPECT_EQ(parameterOf(screenAt("/tools/measure/photo", plainExtra("C:/photo.jpg")), "photo"), kNone);
}

TEST_F(CaptureAndStudioRoutesTest, ComposeReadsItsEntries) {
    const ScreenSpec spec =
        screenAt("/tools/email-connect/compose", plainExtra({{"documentIds", json::array({"d1", 2, "d3", nullptr})},
                                                             {"accountId", "a1"},
                                                             {"replyToMessageId", 5},
                                                             {"to", "x@example.com"},
                                                             {"subject", ""},
                                                             {"quotedFrom", "Ann"}}));
    EXPECT_EQ(spec.parameters, (Parameters{{"documentIds", R"(["d1","d3"])"},
                                           {"accountId", "a1"},
                                           {"replyToMessageId", kNone},
                                           {"to", "x@example.com"},
                                           {"subject", ""},
                                           {"quotedFrom", "Ann"}}));
}

TEST_F(CaptureAndStudioRoutesTest, ScheduleEventTypeAndStudioFlags) {
    EXPECT_EQ(
        screenAt("/tools/schedule/event-type", plainExtra({{"hostSlug", "ann"}, {"event", {{"id", "e1"}}}})).parameters,
        (Parameters{{"hostSlug", "ann"}, {"event", "extra:event"}}));
    EXPECT_EQ(parameterOf(screenAt("/tools/schedule/event-type", plainExtra({{"hostSlug", 3}})), "hostSlug"), "");

    EXPECT_EQ(parameterOf(screenAt("/tools/studio", plainExtra({{"openBrandKit", true}})), "openBrandKit"), "true");
    EXPECT_EQ(parameterOf(screenAt("/tools/studio", plainExtra({{"openBrandKit", "true"}})), "openBrandKit"), "false");
    EXPECT_EQ(parameterOf(screenAt("/tools/studio", plainExtra({{"openBrandKit", 1}})), "openBrandKit"), "false");
}

TEST_F(CaptureAndStudioRoutesTest, DesignHomeCategoryIsAnExactName) {
    struct Case {
        json category;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"logo", "logo"},        {"socialPost", "socialPost"},   {"priceList", "priceList"}, {"resume", "resume"},
        {"Logo", kNone.c_str()}, {"social_post", kNone.c_str()}, {7, kNone.c_str()},         {nullptr, kNone.c_str()},
    };
    for (const Case& c : cases) {
        const ScreenSpec spec =
            screenAt("/tools/studio/design", plainExtra({{"category", c.category}, {"query", "cafe"}}));
        EXPECT_EQ(spec.parameters, (Parameters{{"category", c.expected}, {"query", "cafe"}})) << c.category;
    }
    // A typed location carries no extra.
    EXPECT_EQ(screenAt("/tools/studio/design").parameters, (Parameters{{"category", kNone}, {"query", kNone}}));
}

TEST_F(CaptureAndStudioRoutesTest, DesignFileBeforeDesignEditor) {
    EXPECT_EQ(open("/tools/studio/design/file/abc").state.name, "studioDesignFile");
    EXPECT_EQ(open("/tools/studio/design/file").state.name, "studioDesignEditor");
    EXPECT_EQ(parameterOf(screenAt("/tools/studio/design/file"), "designId"), "file");
    struct Case {
        const char* location;
        const char* print;
    };
    for (const Case& c : std::vector<Case>{{"/tools/studio/design/file/abc?print=1", "true"},
                                           {"/tools/studio/design/file/abc?print=true", "false"},
                                           {"/tools/studio/design/file/abc?print=01", "false"}}) {
        EXPECT_EQ(parameterOf(screenAt(c.location), "print"), c.print) << c.location;
    }
}

TEST_F(CaptureAndStudioRoutesTest, FlyerLabForwardsItsProjectEntry) {
    const ScreenSpec spec = screenAt("/tools/studio/flyer-lab", plainExtra({{"project", {{"id", "p"}}},
                                                                            {"category", "menu"},
                                                                            {"prompt", "Spring sale"},
                                                                            {"voiceBrief", nullptr},
                                                                            {"studioResponse", "ok"}}));
    EXPECT_EQ(spec.parameters, (Parameters{{"project", "extra:project"},
                                           {"category", "menu"},
                                           {"prompt", "Spring sale"},
                                           {"voiceBrief", kNone},
                                           {"studioResponse", "ok"}}));
}

}  // namespace
}  // namespace quorvel::router
