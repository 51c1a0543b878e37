#include "core/router_tables/screen_libraries.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "core/async/manual_scheduler.h"

namespace quorvel::router {
namespace {

TEST(ScreenLibrariesTest, DeclarationsFollowTheNamingRule) {
    const auto declarations = screenLibraryDeclarations();
    ASSERT_EQ(declarations.size(), kScreenLibraryCount);
    std::set<std::string_view> names;
    for (const ScreenLibraryDeclaration& declaration : declarations) {
        SCOPED_TRACE(std::string(declaration.declarationName));
        EXPECT_TRUE(names.insert(declaration.declarationName).second);
        // The declaration name is the stem in lower camel case followed by "Lib".
        EXPECT_EQ(deferredDeclarationName(declaration.name), declaration.declarationName);
        EXPECT_TRUE(declaration.module.starts_with("src/"));
        if (declaration.declarationName == "reelwickStudioScreenLib") {
            EXPECT_EQ(declaration.module, "src/features/reelwick/studio/presentation/studio_screen");
        } else {
            EXPECT_TRUE(declaration.module.ends_with("/" + std::string(declaration.name)));
        }
    }
    EXPECT_EQ(declarations.front().declarationName, "affiliateDashboardScreenLib");
}

TEST(ScreenLibrariesTest, SomeModulesByFolder) {
    struct Case {
        const char* declarationName;
        const char* name;
        const char* module;
    };
    const Case cases[] = {
        {"landingScreenLib", "landing_screen", "src/features/landing/presentation/screens/landing_screen"},
        {"qrGeneratorScreenV2Lib", "qr_generator_screen_v2",
         "src/features/code_engine/presentation/screens/qr_generator_screen_v2"},
        {"documentCanvasSurfaceLib", "document_canvas_surface",
         "src/features/viewer/presentation/widgets/document_canvas_surface"},
        {"templatesGalleryLib", "templates_gallery", "src/features/document_templates/presentation/templates_gallery"},
        {"freelanceEditorScreenLib", "freelance_editor_screen",
         "src/features/contracts/presentation/screens/freelance/freelance_editor_screen"},
        {"pdfRouteViewerLib", "pdf_route_viewer", "src/shared/widgets/pdf_route_viewer"},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const ScreenLibraryDeclaration& declaration : screenLibraryDeclarations()) {
            if (declaration.declarationName == c.declarationName) {
                found = true;
                EXPECT_EQ(declaration.name, c.name);
                EXPECT_EQ(declaration.module, c.module);
            }
        }
        EXPECT_TRUE(found) << c.declarationName;
    }
}

TEST(ScreenLibrariesTest, ALibraryIsDeclaredOnceAndLoadsAtOnce) {
    DeferredRouteLibrary& first = screenLibrary("zipArchiveScreenLib");
    DeferredRouteLibrary& second = screenLibrary("zipArchiveScreenLib");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.name(), "zip_archive_screen");
    EXPECT_EQ(DeferredRouteRegistry::shared().find("zipArchiveScreenLib"), &first);

    ManualScheduler scheduler;
    first.load(scheduler);
    scheduler.runUntilIdle();
    EXPECT_TRUE(first.isLoaded());
}

TEST(ScreenLibrariesTest, AnUnknownLibraryIsAProgrammingError) {
    EXPECT_THROW(screenLibrary("noSuchScreenLib"), std::invalid_argument);
    EXPECT_EQ(DeferredRouteRegistry::shared().find("noSuchScreenLib"), nullptr);
}

}  // namespace
}  // namespace quorvel::router
