#include "core/router/deferred_route_gate.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/router/router_test_support.h"

namespace quorvel::router {
namespace {

using namespace std::chrono_literals;
using testing::logLinesContaining;

// A loader whose loads the test completes by hand.
class ManualLoader {
public:
    DeferredRouteLibrary::Loader loader() {
        return [this](Scheduler& scheduler) {
            loads_.push_back(std::make_shared<Promise<void>>(scheduler));
            return loads_.back()->future();
        };
    }
    std::size_t loads() const { return loads_.size(); }
    void succeed() { loads_.back()->setValue(); }
    void fail() { loads_.back()->setException(std::runtime_error("module missing")); }

private:
    std::vector<std::shared_ptr<Promise<void>>> loads_;
};

ScreenSpec screenNamed(const std::string& name) {
    ScreenSpec screen;
    screen.screen = name;
    return screen;
}

class DeferredRouteTest : public ::testing::Test {
protected:
    ScreenSpec build(const RouteBuilder& builder) { return builder(RouteState{}); }

    ManualScheduler scheduler_;
    DeferredRouteRegistry registry_;
};

TEST_F(DeferredRouteTest, DeclarationNames) {
    EXPECT_EQ(deferredDeclarationName("landing_screen"), "landingScreenLib");
    EXPECT_EQ(deferredDeclarationName("qr_generator_screen_v2"), "qrGeneratorScreenV2Lib");
    EXPECT_EQ(registry_.declare("home_screen", DeferredRouteLibrary::compiledIn()).declarationName(), "homeScreenLib");
    EXPECT_EQ(registry_.find("homeScreenLib")->name(), "home_screen");
    EXPECT_EQ(registry_.find("nopeLib"), nullptr);
}

TEST_F(DeferredRouteTest, BuilderAddsWrappersInFront) {
    DeferredRouteLibrary& canvas = registry_.declare("document_canvas_surface", DeferredRouteLibrary::compiledIn());
    DeferredRouteLibrary& reader = registry_.declare("reader_shell", DeferredRouteLibrary::compiledIn());
    const RouteBuilder builder = deferredRouteBuilder({canvas, reader}, [](const RouteState&) {
        ScreenSpec screen = screenNamed("ReaderShell");
        screen.wrappers = {"restoringShell"};
        return screen;
    }, {.documentFonts = true});
    const ScreenSpec screen = build(builder);
    EXPECT_EQ(screen.wrappers, (std::vector<std::string>{"deferred:documentCanvasSurfaceLib", "deferred:readerShellLib",
                                                         "documentFonts", "restoringShell"}));
    const DeferredRequirements requirements = deferredRequirements(screen);
    EXPECT_EQ(requirements.libraries, (std::vector<std::string>{"documentCanvasSurfaceLib", "readerShellLib"}));
    EXPECT_TRUE(requirements.documentFonts);
}

TEST_F(DeferredRouteTest, ConcurrentCallersShareOneLoad) {
    ManualLoader loader;
    DeferredRouteLibrary& home = registry_.declare("home_screen", loader.loader());
    Future<void> first = home.load(scheduler_);
    Future<void> second = home.load(scheduler_);
    EXPECT_EQ(loader.loads(), 1u);
    loader.succeed();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(first.hasValue());
    EXPECT_TRUE(second.hasValue());
    EXPECT_TRUE(home.isLoaded());
    Future<void> later = home.load(scheduler_);
    EXPECT_TRUE(later.hasValue());
    EXPECT_EQ(loader.loads(), 1u);
}

TEST_F(DeferredRouteTest, FailedLoadLogsOnceAndTheNextLoadStartsAfresh) {
    ManualLoader loader;
    DeferredRouteLibrary& vault = registry_.declare("vault_screen_test", loader.loader());
    const std::string warning = "W Deferred route library \"vault_screen_test\" failed to load | module missing";
    const std::size_t before = logLinesContaining(warning);
    Future<void> first = vault.load(scheduler_);
    Future<void> shared = vault.load(scheduler_);
    loader.fail();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(first.hasFailed());
    EXPECT_TRUE(shared.hasFailed());
    EXPECT_FALSE(vault.isLoaded());
    EXPECT_EQ(logLinesContaining(warning), before + 1);

    Future<void> retry = vault.load(scheduler_);
    EXPECT_EQ(loader.loads(), 2u);
    loader.succeed();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(retry.hasValue());
}

TEST_F(DeferredRouteTest, LoaderThatThrowsFailsTheLoad) {
    DeferredRouteLibrary& broken =
        registry_.declare("broken_screen", [](Scheduler&) -> Future<void> { throw std::runtime_error("boom"); });
    Future<void> load = broken.load(scheduler_);
    scheduler_.runUntilIdle();
    EXPECT_TRUE(load.hasFailed());
}

TEST_F(DeferredRouteTest, PreloadAllLoadsEveryLibraryAndSurvivesFailures) {
    ManualLoader good;
    ManualLoader bad;
    DeferredRouteLibrary& home = registry_.declare("home_screen", good.loader());
    DeferredRouteLibrary& vault = registry_.declare("vault_screen", bad.loader());
    DeferredRouteLibrary& about = registry_.declare("about_screen", DeferredRouteLibrary::compiledIn());
    Future<void> preload = registry_.preloadAll(scheduler_);
    EXPECT_EQ(good.loads(), 1u);
    EXPECT_EQ(bad.loads(), 1u);
    bad.fail();
    scheduler_.runUntilIdle();
    EXPECT_FALSE(preload.isReady());
    good.succeed();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(preload.hasValue());
    EXPECT_TRUE(home.isLoaded());
    EXPECT_FALSE(vault.isLoaded());
    EXPECT_TRUE(about.isLoaded());
}

TEST_F(DeferredRouteTest, GateOfLoadedLibrariesIsReadyAtOnce) {
    DeferredRouteLibrary& home = registry_.declare("home_screen", DeferredRouteLibrary::compiledIn());
    registry_.preloadAll(scheduler_);
    scheduler_.runUntilIdle();
    int changes = 0;
    DeferredRouteGate gate(scheduler_, registry_, build(deferredRouteBuilder({home}, [](const RouteState&) {
                               return screenNamed("HomeScreen");
                           })),
                           [&] { ++changes; });
    gate.start();
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::ready);
    EXPECT_EQ(gate.view().screen, "HomeScreen");
    EXPECT_EQ(changes, 0);
}

TEST_F(DeferredRouteTest, GateShowsFailurePageUntilRetrySucceeds) {
    ManualLoader canvasLoader;
    ManualLoader readerLoader;
    DeferredRouteLibrary& canvas = registry_.declare("document_canvas_surface", canvasLoader.loader());
    DeferredRouteLibrary& reader = registry_.declare("reader_shell", readerLoader.loader());
    DeferredRouteLibrary& viewer = registry_.declare("universal_viewer_screen", DeferredRouteLibrary::compiledIn());
    int changes = 0;
    DeferredRouteGate gate(scheduler_, registry_,
                           build(deferredRouteBuilder({canvas, reader, viewer},
                                                      [](const RouteState&) { return screenNamed("ReaderShell"); })),
                           [&] { ++changes; });
    gate.start();
    EXPECT_EQ(gate.view().screen, kDeferredLoadingScreen);

    readerLoader.fail();
    scheduler_.runUntilIdle();
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::loading);  // waits for every load
    canvasLoader.succeed();
    scheduler_.runUntilIdle();
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::failed);
    EXPECT_EQ(changes, 1);
    const ScreenSpec failure = gate.view();
    EXPECT_EQ(failure.screen, kDeferredFailureScreen);
    EXPECT_EQ(failure.parameters.at(0).second, "This page could not be loaded");
    EXPECT_EQ(failure.parameters.at(2).second, "Try again");

    gate.retry();
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::loading);
    EXPECT_EQ(canvasLoader.loads(), 1u);  // loaded ones are not loaded again
    EXPECT_EQ(readerLoader.loads(), 2u);
    readerLoader.succeed();
    scheduler_.runUntilIdle();
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::ready);
    EXPECT_EQ(gate.view().screen, "ReaderShell");
    EXPECT_EQ(changes, 2);
}

TEST_F(DeferredRouteTest, TwoGatesOnOneLibraryCauseOneLoad) {
    ManualLoader loader;
    DeferredRouteLibrary& home = registry_.declare("home_screen", loader.loader());
    const ScreenSpec dashboard = build(deferredRouteBuilder({home}, [](const RouteState&) { return screenNamed("Home"); }));
    DeferredRouteGate first(scheduler_, registry_, dashboard);
    DeferredRouteGate second(scheduler_, registry_, dashboard);
    first.start();
    second.start();
    EXPECT_EQ(loader.loads(), 1u);
    loader.succeed();
    scheduler_.runUntilIdle();
    EXPECT_EQ(first.status(), DeferredRouteGate::Status::ready);
    EXPECT_EQ(second.status(), DeferredRouteGate::Status::ready);
}

TEST_F(DeferredRouteTest, ClosedGateIgnoresItsLoads) {
    ManualLoader loader;
    DeferredRouteLibrary& home = registry_.declare("home_screen", loader.loader());
    int changes = 0;
    {
        DeferredRouteGate gate(scheduler_, registry_,
                               build(deferredRouteBuilder({home}, [](const RouteState&) { return screenNamed("Home"); })),
                               [&] { ++changes; });
        gate.start();
    }
    loader.succeed();
    scheduler_.runUntilIdle();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(home.isLoaded());
}

TEST_F(DeferredRouteTest, DocumentFontsAreAwaitedAtMostTheLimit) {
    DeferredRouteLibrary& office = registry_.declare("office_viewer_screen", DeferredRouteLibrary::compiledIn());
    registry_.preloadAll(scheduler_);
    scheduler_.runUntilIdle();
    auto fonts = std::make_shared<Promise<void>>(scheduler_);
    DeferredRouteGate gate(
        scheduler_, registry_,
        build(deferredRouteBuilder({office}, [](const RouteState&) { return screenNamed("Office"); }, {.documentFonts = true})),
        {}, [fonts](Scheduler&) { return fonts->future(); });
    gate.start();
    scheduler_.advance(kDocumentFontsTimeout - 1ms);
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::loading);
    scheduler_.advance(1ms);
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::ready);
}

TEST_F(DeferredRouteTest, UnknownLibraryFailsTheGate) {
    ScreenSpec page = screenNamed("X");
    page.wrappers = {"deferred:missingLib"};
    DeferredRouteGate gate(scheduler_, registry_, page);
    gate.start();
    EXPECT_EQ(gate.status(), DeferredRouteGate::Status::failed);
}

}  // namespace
}  // namespace quorvel::router
