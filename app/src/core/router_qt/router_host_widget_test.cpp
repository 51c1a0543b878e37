#include "core/router_qt/router_host_widget.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/router/router_screens.h"

namespace quorvel::router_qt {
namespace {

using namespace std::chrono_literals;

class RouterHostWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "quorvel_core_router_qt_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }

    router::RouteDef route(std::string path, std::string name, router::RouteBuilder builder) {
        return router::RouteDef{std::move(path), std::move(name), std::move(builder), {}};
    }

    std::string placeholderText(const RouterHostWidget& host) {
        const auto* label = host.currentScreenWidget()->findChild<QLabel*>(QStringLiteral("placeholder"));
        return label == nullptr ? std::string() : label->text().toStdString();
    }

    static std::unique_ptr<QApplication> app_;
    ManualScheduler scheduler_;
    router::DeferredRouteRegistry libraries_;
    router::SplashAnimationFlag splashFlag_;
    ScreenFactoryRegistry factories_ = ScreenFactoryRegistry::withRouterScreens();
};

std::unique_ptr<QApplication> RouterHostWidgetTest::app_;

TEST_F(RouterHostWidgetTest, ShowsThePlaceholderWithParametersAndFollowsTheRouter) {
    router::RouterSettings settings;
    settings.initialLocation = "/cv/7";
    settings.routes = {route("/cv/:id", "cv", [](const router::RouteState& state) {
                           router::ScreenSpec screen;
                           screen.screen = "CvEditorScreen";
                           screen.parameters = {{"cvId", state.pathParameters.at("id")}};
                           return router::restoringShell(screen);
                       }),
                       route("/login", "login", [](const router::RouteState&) {
                           router::ScreenSpec screen;
                           screen.screen = "LoginScreen";
                           return screen;
                       })};
    router::AppRouter router(std::move(settings), scheduler_);
    RouterHostWidget host(router, scheduler_, libraries_, factories_, splashFlag_);
    EXPECT_EQ(placeholderText(host), "CvEditorScreen\ncvId: 7\n[restoringShell]");

    // An unmatched location shows the error screen, which moves on to the sign-in page.
    router.go("/missing");
    EXPECT_EQ(host.shownScreen().screen, router::kErrorRedirectScreen);
    scheduler_.advance(router::kErrorRedirectDelay);
    EXPECT_EQ(router.currentState().location, "/login");
    EXPECT_EQ(host.currentScreenWidget()->objectName(), QStringLiteral("LoginScreen"));
}

TEST_F(RouterHostWidgetTest, DeferredScreenWaitsForItsLibraryAndOffersRetry) {
    std::vector<std::shared_ptr<Promise<void>>> loads;
    router::DeferredRouteLibrary& home = libraries_.declare("home_screen", [&](Scheduler& scheduler) {
        loads.push_back(std::make_shared<Promise<void>>(scheduler));
        return loads.back()->future();
    });
    router::RouterSettings settings;
    settings.initialLocation = "/files";
    settings.routes = {route("/files", "files", router::deferredRouteBuilder({home}, [](const router::RouteState&) {
                                 router::ScreenSpec screen;
                                 screen.screen = "HomeScreen";
                                 return screen;
                             }))};
    router::AppRouter router(std::move(settings), scheduler_);
    RouterHostWidget host(router, scheduler_, libraries_, factories_, splashFlag_);
    EXPECT_EQ(host.shownScreen().screen, router::kDeferredLoadingScreen);

    loads.back()->setException(std::runtime_error("offline"));
    scheduler_.runUntilIdle();
    ASSERT_EQ(host.shownScreen().screen, router::kDeferredFailureScreen);
    auto* retry = host.currentScreenWidget()->findChild<QPushButton*>(QStringLiteral("action"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Try again"));
    retry->click();
    EXPECT_EQ(host.shownScreen().screen, router::kDeferredLoadingScreen);
    ASSERT_EQ(loads.size(), 2u);
    loads.back()->setValue();
    scheduler_.runUntilIdle();
    EXPECT_EQ(host.shownScreen().screen, "HomeScreen");
}

TEST_F(RouterHostWidgetTest, BackToHomeReplacesWithTheDashboard) {
    router::RouterSettings settings;
    settings.initialLocation = "/not-on-this-device";
    settings.routes = {route("/not-on-this-device", "notOnThisDevice",
                             router::notOnThisDeviceRouteBuilder({}, router::RouterTexts::english())),
                       route("/dashboard", "dashboard", [](const router::RouteState&) {
                           router::ScreenSpec screen;
                           screen.screen = "HomeScreen";
                           return screen;
                       })};
    router::AppRouter router(std::move(settings), scheduler_);
    RouterHostWidget host(router, scheduler_, libraries_, factories_, splashFlag_);
    const auto* title = host.currentScreenWidget()->findChild<QLabel*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Page not found"));
    auto* button = host.currentScreenWidget()->findChild<QPushButton*>(QStringLiteral("action"));
    EXPECT_EQ(button->text(), QStringLiteral("Back to Home"));
    button->click();
    EXPECT_EQ(router.currentState().location, "/dashboard");
    EXPECT_EQ(router.pages().size(), 1u);
}

TEST_F(RouterHostWidgetTest, RouterScreenTextsAreTranslated) {
    const ScreenFactoryRegistry german = ScreenFactoryRegistry::withRouterScreens([](std::string_view english) {
        return english == "Try again" ? std::string("Erneut versuchen") : std::string(english);
    });
    router::ScreenSpec failure;
    failure.screen = std::string(router::kDeferredFailureScreen);
    failure.parameters = {{"title", "t"}, {"message", "m"}, {"action", "Try again"}};
    const auto page = german.create(failure, ScreenActions{});
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("action"))->text(), QStringLiteral("Erneut versuchen"));
}

TEST_F(RouterHostWidgetTest, SplashCompletesTheAnimationFlag) {
    router::RouterSettings settings;
    settings.initialLocation = "/splash";
    settings.routes = {route("/splash", "splash", [](const router::RouteState&) { return router::splashScreen(); })};
    router::AppRouter router(std::move(settings), scheduler_);
    RouterHostWidget host(router, scheduler_, libraries_, factories_, splashFlag_);
    scheduler_.advance(router::kSplashDelay);
    EXPECT_TRUE(splashFlag_.value());
}

}  // namespace
}  // namespace quorvel::router_qt
