#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "channels/in_process_messenger.h"
#include "core/async/manual_scheduler.h"
#include "core/lifecycle/app_shutdown_coordinator.h"
#include "core/lifecycle/lifecycle_test_support.h"
#include "core/async_qt/qt_scheduler.h"
#include "core/lifecycle/app_error_handlers.h"
#include "core/lifecycle/worker_error_listener.h"
#include "core/lifecycle_qt/app_shutdown_host.h"
#include "core/lifecycle_qt/error_handler_setup.h"
#include "core/lifecycle_qt/event_dispatch_guard.h"
#include "core/lifecycle_qt/qt_window_manager.h"
#include "shared/errors/error_text.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;

GuardedApplication* guardedApplication = nullptr;

// Throws from its own event handler, as a faulty widget would.
class ThrowingObject final : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("handler exploded");
        }
        return QObject::event(event);
    }
};

class EventDispatchGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        guardedApplication->setDispatchErrorHandler([this](const ToolkitErrorReport& report) {
            reports_.push_back(errorTextOf(report.exception) + " while " + report.context.value_or("?"));
        });
    }
    void TearDown() override { guardedApplication->setDispatchErrorHandler({}); }

    std::vector<std::string> reports_;
};

TEST_F(EventDispatchGuardTest, ThrowingEventHandlerIsReportedAndTheLoopGoesOn) {
    ThrowingObject thrower;
    thrower.setObjectName("thrower");

    QEvent sent(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &sent));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    EXPECT_THAT(reports_, ElementsAre("handler exploded while delivering User to QObject \"thrower\"",
                                      "handler exploded while delivering User to QObject \"thrower\""));
}

TEST_F(EventDispatchGuardTest, ThrowingEventHandlerWithoutAHandlerStillDoesNotEndTheProcess) {
    guardedApplication->setDispatchErrorHandler({});
    ThrowingObject thrower;
    QEvent sent(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &sent));
    EXPECT_TRUE(reports_.empty());
}

TEST(DescribeDeliveryTest, NamesEventAndReceiver) {
    QLabel label;
    QEvent paint(QEvent::Paint);
    EXPECT_EQ(describeDelivery(&label, &paint), "delivering Paint to QLabel");
    label.setObjectName("title");
    EXPECT_EQ(describeDelivery(&label, &paint), "delivering Paint to QLabel \"title\"");
    EXPECT_EQ(describeDelivery(nullptr, nullptr), "delivering an event to nothing");
}

TEST(ErrorHandlerSetupTest, SchedulerAndDispatchErrorsReachTheHandlers) {
    testing::LogCapture log;
    AppErrorHandlers handlers(log.logger(), [] { return false; }, [](const ToolkitErrorReport&) {});
    QtScheduler scheduler;
    // The worker listener is the process's and outlives this test; nothing sends to it afterwards.
    setupErrorHandlers(handlers, scheduler, &scheduler, guardedApplication);

    scheduler.post([] { throw std::runtime_error("posted boom"); });
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
    ThrowingObject thrower;
    QEvent sent(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &sent);
    guardedApplication->setDispatchErrorHandler({});

    EXPECT_THAT(log.entries(), ElementsAre("E Desktop fatal error | posted boom", "E Unreported fatal error | posted boom",
                                           "E Fatal UI toolkit error: handler exploded | handler exploded"));
    EXPECT_NE(workerErrorListener(), nullptr);
}

class RecordingListener final : public WindowManagerListener {
public:
    void onWindowClose() override { ++closes; }
    int closes = 0;
};

class QtWindowManagerTest : public ::testing::Test {
protected:
    QtWindowManagerTest() {
        window_->resize(200, 100);
        window_->show();
    }

    ManualScheduler scheduler_;
    std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
    int quits_ = 0;
    QtWindowManager windows_{window_.get(), scheduler_, [this] { ++quits_; }};
    RecordingListener listener_;
};

TEST_F(QtWindowManagerTest, PreventedCloseOnlyTellsTheListeners) {
    windows_.addListener(listener_);
    windows_.setPreventClose(true);

    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(listener_.closes, 1);

    windows_.removeListener(listener_);
    windows_.setPreventClose(false);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(listener_.closes, 1);
}

TEST_F(QtWindowManagerTest, DestroyClosesDespitePreventionAndQuitsFromTheEventLoop) {
    windows_.addListener(listener_);
    windows_.setPreventClose(true);

    Future<void> destroyed = windows_.destroy();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(quits_, 0);
    QCoreApplication::processEvents();

    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(listener_.closes, 0);
    scheduler_.runAll();
    EXPECT_TRUE(destroyed.hasValue());
}

TEST_F(QtWindowManagerTest, CloseGoesThroughThePreventionFromTheEventLoop) {
    windows_.addListener(listener_);
    windows_.setPreventClose(true);

    windows_.close();
    EXPECT_EQ(listener_.closes, 0);
    QCoreApplication::processEvents();

    EXPECT_EQ(listener_.closes, 1);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(QtWindowManagerTest, WindowThatIsGoneFailsEveryRequest) {
    window_.reset();

    std::vector<Future<void>> answers{windows_.setPreventClose(true), windows_.destroy(), windows_.close(),
                                      windows_.minimize()};
    scheduler_.runAll();

    for (const auto& answer : answers) {
        EXPECT_TRUE(answer.hasFailed());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(quits_, 0);
}

class AppShutdownHostTest : public ::testing::Test {
protected:
    AppShutdownHostTest() {
        window_.resize(300, 200);
        auto* label = new QLabel("first screen");
        host_ = new AppShutdownHost(label, coordinator_, windows_, &exitRequests_, messengers_.module(), log_.logger(),
                                    &window_);
        window_.show();
    }
    // The host (a child of the window) goes first: it still talks to the window manager.
    ~AppShutdownHostTest() override { delete host_; }

    ManualScheduler scheduler_;
    testing::LogCapture log_;
    channels::InProcessMessengerPair messengers_{scheduler_};
    AppShutdownCoordinator coordinator_{scheduler_, log_.logger()};
    QWidget window_;
    int quits_ = 0;
    QtWindowManager windows_{&window_, scheduler_, [this] { ++quits_; }};
    QtExitRequestSource exitRequests_{[this] { ++quits_; }};
    AppShutdownHost* host_ = nullptr;  // owned by the window
};

TEST_F(AppShutdownHostTest, ShowsItsChildUnchanged) {
    const auto labels = host_->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "first screen");
    EXPECT_EQ(labels.front()->parentWidget(), host_);
}

TEST_F(AppShutdownHostTest, CloseButtonRunsTheShutdownAndThenClosesTheWindow) {
    std::vector<std::string> ran;
    auto participant = coordinator_.registerParticipant(
        ShutdownParticipant{"note-editor", ShutdownPhase::flushWrites, std::nullopt, [&](ShutdownReason reason) {
                                ran.emplace_back(shutdownReasonName(reason));
                                return makeReadyFuture(scheduler_);
                            }});

    EXPECT_FALSE(window_.close());
    EXPECT_TRUE(window_.isVisible());
    scheduler_.runAll();
    QCoreApplication::processEvents();

    EXPECT_THAT(ran, ElementsAre("windowClosed"));
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(quits_, 1);
}

TEST_F(AppShutdownHostTest, RefusedCloseKeepsTheWindow) {
    auto guard = coordinator_.addExitGuard([this](ShutdownReason) { return makeReadyFuture(scheduler_, false); });

    EXPECT_FALSE(window_.close());
    scheduler_.runAll();
    QCoreApplication::processEvents();

    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(coordinator_.acceptingWork());
}

TEST_F(AppShutdownHostTest, QuitRequestAsksForQuitAndEndsOnExit) {
    std::vector<ShutdownReason> asked;
    bool allow = false;
    auto guard = coordinator_.addExitGuard([&](ShutdownReason reason) {
        asked.push_back(reason);
        return makeReadyFuture(scheduler_, allow);
    });

    QEvent refused(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &refused);
    scheduler_.runAll();
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(quits_, 0);

    allow = true;
    QEvent allowed(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &allowed);
    scheduler_.runAll();

    EXPECT_THAT(asked, ElementsAre(ShutdownReason::quit, ShutdownReason::quit));
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(coordinator_.report()->reason, ShutdownReason::quit);
}

TEST_F(AppShutdownHostTest, RemovedHostNoLongerHoldsTheWindow) {
    delete host_;
    host_ = nullptr;

    EXPECT_EQ(ShutdownHostSession::current(), nullptr);
    // The window manager still prevents closing (nothing asked it to stop), but nobody listens.
    EXPECT_FALSE(window_.close());
    scheduler_.runAll();
    EXPECT_TRUE(coordinator_.acceptingWork());
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    quorvel::GuardedApplication application(argc, argv);
    quorvel::guardedApplication = &application;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
