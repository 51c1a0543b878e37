#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <chrono>
#include <memory>

#include "core/async/manual_scheduler.h"
#include "core/router/deferred_route_gate.h"
#include "core/router/router_screens.h"
#include "core/router_qt/screen_factory_registry.h"
#include "shared/shell_qt/banner_surface_widget.h"
#include "shared/shell_qt/boot_ring_widget.h"
#include "shared/shell_qt/deferred_route_pages.h"
#include "shared/shell_qt/desktop_boot_splash.h"
#include "shared/shell_qt/splash_face_widget.h"
#include "shared/shell_qt/splash_screen_widget.h"
#include "shared/shell_qt/widget_frame_paint.h"

namespace quorvel::shell_qt {
namespace {

using namespace std::chrono_literals;

class ShellQtTest : public ::testing::Test {
protected:
    ManualScheduler scheduler_;
};

struct ClickCounter : QPushButton {
    int presses = 0;
    ClickCounter() { setText(QStringLiteral("below")); }
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        QPushButton::mousePressEvent(event);
    }
};

void pressAt(QWidget& top, QPoint point) {
    QWidget* target = top.childAt(point);
    QWidget* receiver = target != nullptr ? target : &top;
    const QPoint local = receiver->mapFrom(&top, point);
    QMouseEvent press(QEvent::MouseButtonPress, local, receiver->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(receiver, &press);
}

TEST_F(ShellQtTest, SplashCoversAndSwallowsClicksUntilDismissed) {
    auto below = std::make_unique<ClickCounter>();
    ClickCounter* button = below.get();
    DesktopBootSplash splash(std::move(below), scheduler_, true);
    splash.resize(400, 300);
    splash.show();
    ASSERT_NE(splash.face(), nullptr);
    EXPECT_EQ(splash.face()->objectName(), QStringLiteral("desktop_boot_splash"));

    pressAt(splash, {200, 150});
    EXPECT_EQ(button->presses, 0);

    splash.controller().firstFrameShown();
    scheduler_.advance(1400ms);
    EXPECT_EQ(splash.controller().phase(), shell::BootSplashPhase::fading);
    pressAt(splash, {200, 150});
    EXPECT_EQ(button->presses, 0) << "the fade still covers the app";

    scheduler_.advance(420ms);
    EXPECT_EQ(splash.face(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pressAt(splash, {200, 150});
    EXPECT_EQ(button->presses, 1);
}

TEST_F(ShellQtTest, DisabledSplashShowsTheChildDirectly) {
    DesktopBootSplash splash(std::make_unique<QLabel>(QStringLiteral("app")), scheduler_, false);
    EXPECT_EQ(splash.face(), nullptr);
    EXPECT_EQ(splash.controller().phase(), shell::BootSplashPhase::dismissed);
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
}

TEST_F(ShellQtTest, SplashFaceShowsTheNameAndFallsBackWithoutTheLogoPicture) {
    SplashFaceWidget face;
    auto* name = face.findChild<QLabel*>(QStringLiteral("splash_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Quorvel"));
    EXPECT_EQ(name->font().weight(), QFont::Bold);
    EXPECT_EQ(face.ring().size(), QSize(44, 44));
    // No asset next to the test binary: the fallback glyph is drawn instead; nothing throws.
    EXPECT_FALSE(face.showsLogoPicture());
    face.resize(300, 300);
    QImage image(face.size(), QImage::Format_ARGB32);
    face.render(&image);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(ShellQtTest, RingPaintsTheDotsInTheGivenColour) {
    BootRingWidget ring;
    ring.setColor(QColor(0xFF, 0x00, 0x00));
    ring.setValue(0.5 / 1.15);  // lead dot at the bottom, fully opaque
    QImage image(ring.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    ring.render(&image);
    EXPECT_EQ(image.pixelColor(22, 40), QColor(0xFF, 0x00, 0x00));
}

TEST_F(ShellQtTest, BannerShowsTranslatedTitleAndDetail) {
    BannerSurfaceWidget banner(shell::offlineBanner(3), [](std::string_view english) {
        return english == "You are offline" ? std::string("Sie sind offline") : std::string(english);
    });
    EXPECT_EQ(banner.shownText(), QStringLiteral("Sie sind offline  3 changes waiting to sync"));
    EXPECT_EQ(banner.accessibleName(), banner.shownText());
    banner.setContent(shell::backOnlineBanner());
    EXPECT_EQ(banner.shownText(), QStringLiteral("Back online"));
    banner.resize(200, banner.heightForWidth(200));
    QImage image(banner.size(), QImage::Format_ARGB32);
    banner.render(&image);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0xED, 0xEF, 0xF3));
    EXPECT_EQ(image.pixelColor(1, banner.height() - 1), QColor(0xE2, 0xE8, 0xF0));
}

TEST_F(ShellQtTest, SplashRouteUsesTheSplashScreenWidget) {
    auto registry = router_qt::ScreenFactoryRegistry::withRouterScreens();
    registerSplashScreen(registry);
    auto widget = registry.create(router::splashScreen(), {});
    ASSERT_NE(dynamic_cast<SplashScreenWidget*>(widget.get()), nullptr);
    widget->resize(120, 80);
    QImage image(widget->size(), QImage::Format_ARGB32);
    widget->render(&image);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0xF8, 0xFA, 0xFF));
}

TEST_F(ShellQtTest, DeferredFailurePageRetriesAndTranslates) {
    auto registry = router_qt::ScreenFactoryRegistry::withRouterScreens();
    registerDeferredRoutePages(registry, [](std::string_view english) {
        return english == "Try again" ? std::string("Erneut versuchen") : std::string(english);
    });
    int retries = 0;
    router_qt::ScreenActions actions;
    actions.retry = [&] { ++retries; };
    router::ScreenSpec failure;
    failure.screen = std::string(router::kDeferredFailureScreen);
    auto page = registry.create(failure, actions);
    ASSERT_NE(dynamic_cast<DeferredRouteFailurePage*>(page.get()), nullptr);
    auto* title = page->findChild<QLabel*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("This page could not be loaded"));
    auto* retry = page->findChild<QPushButton*>(QStringLiteral("action"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->accessibleName(), QStringLiteral("Erneut versuchen"));
    EXPECT_EQ(retry->focusPolicy(), Qt::StrongFocus);
    retry->click();
    EXPECT_EQ(retries, 1);

    router::ScreenSpec loading;
    loading.screen = std::string(router::kDeferredLoadingScreen);
    auto blank = registry.create(loading, {});
    EXPECT_NE(dynamic_cast<DeferredRouteLoadingPage*>(blank.get()), nullptr);
}

TEST_F(ShellQtTest, FramePaintRepaintsTheWindowBeforeCompleting) {
    struct PaintCounter : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(50, 50);
    window.show();
    QCoreApplication::processEvents();  // let the offscreen window get exposed
    const int before = window.paints;
    auto done = letWidgetFramePaint(window, scheduler_);
    EXPECT_GT(window.paints, before);
    EXPECT_FALSE(done.isReady());
    scheduler_.runUntilIdle();
    EXPECT_TRUE(done.isReady());
}

}  // namespace
}  // namespace quorvel::shell_qt

// The application object lives on main's stack: a static one is destroyed after Qt's own
// globals at exit and crashes there.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
