#include "core/lifecycle/shutdown_host_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/channel_exceptions.h"
#include "channels/in_process_messenger.h"
#include "channels/method_channel.h"
#include "channels/method_result_functions.h"
#include "core/async/manual_scheduler.h"
#include "core/lifecycle/app_shutdown_coordinator.h"
#include "core/lifecycle/fake_window_manager.h"
#include "core/lifecycle/lifecycle_call.h"
#include "core/lifecycle/lifecycle_test_support.h"

namespace quorvel {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using ::testing::ElementsAre;

// What came back over the channel: "success {...}", "error code: message" or "not implemented".
using Answer = std::optional<std::string>;

class ShutdownHostSessionTest : public ::testing::Test {
protected:
    std::unique_ptr<ShutdownHostSession> insertHost() {
        return std::make_unique<ShutdownHostSession>(coordinator_, windows_, &exitRequests_, messengers_.module(),
                                                     log_.logger());
    }

    // Calls the module's lifecycle channel the way the runner does.
    std::shared_ptr<Answer> callRunner(const std::string& method, EncodableValue arguments) {
        auto answer = std::make_shared<Answer>();
        runnerChannel_.invokeMethod(
            method, std::move(arguments),
            std::make_unique<channels::MethodResultFunctions>(
                [answer](const EncodableValue& value) { *answer = "success " + value.toDebugString(); },
                [answer](const std::string& code, const std::string& message, const EncodableValue&) {
                    *answer = "error " + code + ": " + message;
                },
                [answer] { *answer = "not implemented"; }));
        return answer;
    }

    ShutdownRegistration guardAnswering(bool allow) {
        return coordinator_.addExitGuard([this, allow](ShutdownReason reason) {
            guardReasons_.push_back(reason);
            return makeReadyFuture(scheduler_, allow);
        });
    }

    static EncodableValue reasonArgument(const char* reason) {
        return EncodableValue(EncodableMap{{EncodableValue("reason"), EncodableValue(reason)}});
    }

    ManualScheduler scheduler_;
    testing::LogCapture log_;
    channels::InProcessMessengerPair messengers_{scheduler_};
    channels::MethodChannel runnerChannel_{messengers_.host(), kLifecycleChannel};
    AppShutdownCoordinator coordinator_{scheduler_, log_.logger()};
    testing::FakeWindowManager windows_{scheduler_};
    testing::FakeExitRequestSource exitRequests_;
    std::vector<ShutdownReason> guardReasons_;
};

TEST_F(ShutdownHostSessionTest, InsertionTakesOverAndRemovalGivesBack) {
    auto host = insertHost();
    EXPECT_EQ(ShutdownHostSession::current(), host.get());
    EXPECT_TRUE(windows_.preventClose);
    EXPECT_EQ(windows_.listenerCount(), 1u);
    EXPECT_TRUE(static_cast<bool>(coordinator_.stageListener()));
    EXPECT_TRUE(exitRequests_.hasHandler());

    host.reset();
    EXPECT_EQ(ShutdownHostSession::current(), nullptr);
    EXPECT_EQ(windows_.listenerCount(), 0u);
    EXPECT_FALSE(static_cast<bool>(coordinator_.stageListener()));
    EXPECT_FALSE(exitRequests_.hasHandler());
    auto answer = callRunner("requestExit", reasonArgument("sessionEnd"));
    scheduler_.runAll();
    EXPECT_EQ(*answer, "not implemented");
    EXPECT_FALSE(coordinator_.report().has_value());
}

TEST_F(ShutdownHostSessionTest, RemovingAnOlderHostLeavesTheNewerOneInCharge) {
    auto older = insertHost();
    auto newer = insertHost();
    older.reset();

    EXPECT_EQ(ShutdownHostSession::current(), newer.get());
    EXPECT_TRUE(static_cast<bool>(coordinator_.stageListener()));
    auto answer = callRunner("requestExit", reasonArgument("sessionEnd"));
    scheduler_.runAll();
    EXPECT_EQ(*answer, R"(success {"response": "exit"})");
}

TEST_F(ShutdownHostSessionTest, LifecycleCallsOverTheChannel) {
    struct Row {
        const char* name;
        const char* method;
        EncodableValue arguments;
        bool guardAllows;
        std::string answer;
        std::vector<ShutdownReason> guardAsked;
    };
    const Row rows[] = {
        {"session end skips the guard", "requestExit", reasonArgument("sessionEnd"), false,
         R"(success {"response": "exit"})", {}},
        {"a refusing guard cancels", "requestExit", reasonArgument("windowClosed"), false,
         R"(success {"response": "cancel"})", {ShutdownReason::windowClosed}},
        {"arguments that are not a map mean quit", "requestExit", EncodableValue("sessionEnd"), true,
         R"(success {"response": "exit"})", {ShutdownReason::quit}},
        {"an unknown reason means quit", "requestExit", reasonArgument("reboot"), true, R"(success {"response": "exit"})",
         {ShutdownReason::quit}},
        {"a reason that is not text means quit", "requestExit",
         EncodableValue(EncodableMap{{EncodableValue("reason"), EncodableValue(3)}}), true,
         R"(success {"response": "exit"})", {ShutdownReason::quit}},
        {"another method has no handler", "quit", EncodableValue(), true, "not implemented", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManualScheduler scheduler;
        testing::LogCapture log;
        channels::InProcessMessengerPair messengers(scheduler);
        channels::MethodChannel runner(messengers.host(), kLifecycleChannel);
        AppShutdownCoordinator coordinator(scheduler, log.logger());
        testing::FakeWindowManager windows(scheduler);
        std::vector<ShutdownReason> asked;
        auto guard = coordinator.addExitGuard([&](ShutdownReason reason) {
            asked.push_back(reason);
            return makeReadyFuture(scheduler, row.guardAllows);
        });
        ShutdownHostSession host(coordinator, windows, nullptr, messengers.module(), log.logger());
        Answer answer;
        runner.invokeMethod(row.method, row.arguments,
                            std::make_unique<channels::MethodResultFunctions>(
                                [&answer](const EncodableValue& value) { answer = "success " + value.toDebugString(); },
                                nullptr, [&answer] { answer = "not implemented"; }));
        scheduler.runAll();

        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(asked, row.guardAsked);
    }
}

TEST_F(ShutdownHostSessionTest, UnknownMethodFailsWithTheMissingHandlerMessage) {
    Future<EncodableValue> answer = handleLifecycleCall(channels::MethodCall{"quit", {}}, coordinator_);
    scheduler_.runAll();

    ASSERT_TRUE(answer.hasFailed());
    try {
        std::rethrow_exception(answer.exception());
    } catch (const channels::MissingPluginException& e) {
        EXPECT_EQ(e.message(), "No handler for quit");
    }
    EXPECT_TRUE(coordinator_.acceptingWork());
}

TEST_F(ShutdownHostSessionTest, CloseButtonRunsTheShutdownThenDestroysTheWindow) {
    auto host = insertHost();
    std::vector<std::string> ran;
    auto participant = coordinator_.registerParticipant(ShutdownParticipant{
        "explorer-tabs", ShutdownPhase::saveUserState, std::nullopt, [&](ShutdownReason reason) {
            ran.push_back(std::string(shutdownReasonName(reason)) + " at destroy count " +
                          std::to_string(windows_.destroyCount));
            return makeReadyFuture(scheduler_);
        }});

    windows_.pressCloseButton();
    scheduler_.runAll();

    EXPECT_THAT(ran, ElementsAre("windowClosed at destroy count 0"));
    EXPECT_EQ(windows_.destroyCount, 1);
    EXPECT_EQ(windows_.plainCloseCount, 0);
}

TEST_F(ShutdownHostSessionTest, CancelledCloseKeepsTheWindowOpen) {
    auto host = insertHost();
    auto guard = guardAnswering(false);

    windows_.pressCloseButton();
    scheduler_.runAll();

    EXPECT_THAT(guardReasons_, ElementsAre(ShutdownReason::windowClosed));
    EXPECT_EQ(windows_.destroyCount, 0);
    EXPECT_TRUE(coordinator_.acceptingWork());
}

TEST_F(ShutdownHostSessionTest, ToolkitExitQuestionAsksForQuit) {
    auto host = insertHost();
    auto guard = guardAnswering(true);

    Future<ExitResponse> answer = exitRequests_.requestExit();
    scheduler_.runAll();

    EXPECT_EQ(answer.value(), ExitResponse::exit);
    EXPECT_THAT(guardReasons_, ElementsAre(ShutdownReason::quit));
    EXPECT_EQ(coordinator_.report()->reason, ShutdownReason::quit);
}

TEST_F(ShutdownHostSessionTest, WindowManagerRefusingToPreventCloseIsIgnored) {
    windows_.failPreventClose = true;
    auto host = insertHost();
    scheduler_.runAll();

    EXPECT_EQ(windows_.listenerCount(), 1u);
    EXPECT_EQ(ShutdownHostSession::current(), host.get());
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(ShutdownHostSessionTest, CloseAnsweredAfterRemovalDoesNothing) {
    auto host = insertHost();
    Promise<bool> verdict(scheduler_);
    auto guard = coordinator_.addExitGuard([&](ShutdownReason) { return verdict.future(); });

    windows_.pressCloseButton();
    scheduler_.runAll();
    host.reset();
    verdict.setValue(true);
    scheduler_.runAll();

    EXPECT_EQ(windows_.destroyCount, 0);
}

}  // namespace
}  // namespace quorvel
