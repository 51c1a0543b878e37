#include "core/lifecycle/app_shutdown_coordinator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/lifecycle/lifecycle_test_support.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class AppShutdownCoordinatorTest : public ::testing::Test {
protected:
    AppShutdownCoordinatorTest() {
        coordinator_.setStageListener([this](ShutdownStage stage) { stages_.push_back(stage); });
    }

    // A participant that finishes `after` from its start (never, when nothing), recording its start.
    ShutdownParticipant finishing(std::string name, ShutdownPhase phase, std::optional<Scheduler::Duration> after,
                                  std::optional<Scheduler::Duration> timeout = std::nullopt) {
        ShutdownParticipant participant;
        participant.name = name;
        participant.phase = phase;
        participant.timeout = timeout;
        participant.run = [this, name, after](ShutdownReason reason) {
            started_.push_back(name);
            reasons_.push_back(reason);
            auto promise = std::make_shared<Promise<void>>(scheduler_);
            hanging_.push_back(promise);
            if (after) {
                scheduler_.postDelayed(*after, [promise] { promise->trySetValue(); });
            }
            return promise->future();
        };
        return participant;
    }

    ShutdownParticipant failing(std::string name, ShutdownPhase phase, bool synchronously) {
        ShutdownParticipant participant;
        participant.name = std::move(name);
        participant.phase = phase;
        participant.run = [this, synchronously](ShutdownReason) -> Future<void> {
            if (synchronously) {
                throw std::runtime_error("disk gone");
            }
            return makeFailedFuture<void>(scheduler_, std::runtime_error("disk gone"));
        };
        return participant;
    }

    ShutdownReport runToEnd(ShutdownReason reason) {
        Future<ShutdownReport> run = coordinator_.runShutdown(reason);
        scheduler_.runAll();
        EXPECT_TRUE(run.hasValue());
        return run.value();
    }

    Scheduler::Duration sinceStart() const { return scheduler_.now() - ManualScheduler::kStartTime; }

    ManualScheduler scheduler_;
    testing::LogCapture log_;
    AppShutdownCoordinator coordinator_{scheduler_, log_.logger()};
    std::vector<ShutdownStage> stages_;
    std::vector<std::string> started_;
    std::vector<ShutdownReason> reasons_;
    std::vector<std::shared_ptr<Promise<void>>> hanging_;
};

TEST_F(AppShutdownCoordinatorTest, ExitWithoutGuardsOrParticipantsRunsAndFinishes) {
    EXPECT_TRUE(coordinator_.acceptingWork());

    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::quit);
    scheduler_.runAll();

    ASSERT_TRUE(answer.hasValue());
    EXPECT_EQ(answer.value(), ExitResponse::exit);
    EXPECT_THAT(stages_, ElementsAre(ShutdownStage::running, ShutdownStage::finished));
    EXPECT_FALSE(coordinator_.acceptingWork());
    ASSERT_TRUE(coordinator_.report().has_value());
    EXPECT_EQ(coordinator_.report()->reason, ShutdownReason::quit);
    EXPECT_THAT(log_.entries(), IsEmpty());
}

TEST_F(AppShutdownCoordinatorTest, GuardThatRefusesCancelsAndTheNextRequestAsksAgain) {
    int asked = 0;
    bool allow = false;
    auto guard = coordinator_.addExitGuard([&](ShutdownReason reason) {
        ++asked;
        EXPECT_EQ(reason, ShutdownReason::windowClosed);
        return makeReadyFuture(scheduler_, allow);
    });

    Future<ExitResponse> first = coordinator_.requestExit(ShutdownReason::windowClosed);
    scheduler_.runAll();
    EXPECT_EQ(first.value(), ExitResponse::cancel);
    EXPECT_THAT(stages_, ElementsAre(ShutdownStage::prompting, ShutdownStage::cancelled));
    EXPECT_TRUE(coordinator_.acceptingWork());
    EXPECT_FALSE(coordinator_.report().has_value());

    allow = true;
    Future<ExitResponse> second = coordinator_.requestExit(ShutdownReason::windowClosed);
    scheduler_.runAll();
    EXPECT_EQ(second.value(), ExitResponse::exit);
    EXPECT_EQ(asked, 2);
    EXPECT_THAT(stages_, ElementsAre(ShutdownStage::prompting, ShutdownStage::cancelled, ShutdownStage::prompting,
                                     ShutdownStage::running, ShutdownStage::finished));
}

TEST_F(AppShutdownCoordinatorTest, ConcurrentRequestsShareOneGuardRound) {
    int asked = 0;
    Promise<bool> verdict(scheduler_);
    auto guard = coordinator_.addExitGuard([&](ShutdownReason) {
        ++asked;
        return verdict.future();
    });

    Future<ExitResponse> first = coordinator_.requestExit(ShutdownReason::quit);
    Future<ExitResponse> second = coordinator_.requestExit(ShutdownReason::windowClosed);
    scheduler_.runAll();
    EXPECT_FALSE(first.isReady());
    verdict.setValue(true);
    scheduler_.runAll();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(first.value(), ExitResponse::exit);
    EXPECT_EQ(second.value(), ExitResponse::exit);
    EXPECT_EQ(coordinator_.report()->reason, ShutdownReason::quit);
}

TEST_F(AppShutdownCoordinatorTest, GuardsAreAskedInOrderAndTheFirstRefusalStops) {
    std::vector<int> asked;
    auto allowing = coordinator_.addExitGuard([&](ShutdownReason) {
        asked.push_back(1);
        return makeReadyFuture(scheduler_, true);
    });
    auto refusing = coordinator_.addExitGuard([&](ShutdownReason) {
        asked.push_back(2);
        return makeReadyFuture(scheduler_, false);
    });
    auto never = coordinator_.addExitGuard([&](ShutdownReason) {
        asked.push_back(3);
        return makeReadyFuture(scheduler_, true);
    });

    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::quit);
    scheduler_.runAll();

    EXPECT_EQ(answer.value(), ExitResponse::cancel);
    EXPECT_THAT(asked, ElementsAre(1, 2));
}

TEST_F(AppShutdownCoordinatorTest, FailingGuardCountsAsAllowingWithAWarning) {
    auto throwing = coordinator_.addExitGuard([](ShutdownReason) -> Future<bool> { throw std::runtime_error("boom"); });
    auto failing = coordinator_.addExitGuard(
        [this](ShutdownReason) { return makeFailedFuture<bool>(scheduler_, std::runtime_error("late boom")); });

    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::quit);
    scheduler_.runAll();

    EXPECT_EQ(answer.value(), ExitResponse::exit);
    EXPECT_THAT(log_.entries(),
                ElementsAre("W [Shutdown] exit guard \"reader-unsaved-documents\" failed; continuing | boom",
                            "W [Shutdown] exit guard \"reader-unsaved-documents\" failed; continuing | late boom"));
}

TEST_F(AppShutdownCoordinatorTest, SessionEndSkipsTheGuards) {
    int asked = 0;
    auto guard = coordinator_.addExitGuard([&](ShutdownReason) {
        ++asked;
        return makeReadyFuture(scheduler_, false);
    });
    auto participant = coordinator_.registerParticipant(finishing("voice", ShutdownPhase::releaseDevices, 1s));

    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::sessionEnd);
    scheduler_.runAll();

    EXPECT_EQ(answer.value(), ExitResponse::exit);
    EXPECT_EQ(asked, 0);
    EXPECT_THAT(reasons_, ElementsAre(ShutdownReason::sessionEnd));
    EXPECT_THAT(stages_, ElementsAre(ShutdownStage::running, ShutdownStage::finished));
}

TEST_F(AppShutdownCoordinatorTest, SessionEndDuringTheGuardRoundRunsAtOnceAndTheAllowedRequestJoinsIt) {
    Promise<bool> verdict(scheduler_);
    auto guard = coordinator_.addExitGuard([&](ShutdownReason) { return verdict.future(); });
    auto participant = coordinator_.registerParticipant(finishing("explorer-tabs", ShutdownPhase::saveUserState, 1s));

    Future<ExitResponse> quit = coordinator_.requestExit(ShutdownReason::quit);
    scheduler_.runUntilIdle();
    Future<ExitResponse> sessionEnd = coordinator_.requestExit(ShutdownReason::sessionEnd);
    scheduler_.advance(2s);
    EXPECT_EQ(sessionEnd.value(), ExitResponse::exit);
    EXPECT_FALSE(quit.isReady());

    verdict.setValue(true);
    scheduler_.runAll();
    EXPECT_EQ(quit.value(), ExitResponse::exit);
    EXPECT_THAT(started_, ElementsAre("explorer-tabs"));
    EXPECT_EQ(coordinator_.report()->reason, ShutdownReason::sessionEnd);
}

TEST_F(AppShutdownCoordinatorTest, HangingParticipantTimesOutAtItsLimitCappedByTheBudget) {
    struct Row {
        const char* name;
        std::optional<Scheduler::Duration> timeout;
        ShutdownReason reason;
        Scheduler::Duration expected;
    };
    const Row rows[] = {
        {"default limit", std::nullopt, ShutdownReason::quit, 3s},
        {"own limit", 6s, ShutdownReason::quit, 6s},
        {"own limit above the session-end budget", 6s, ShutdownReason::sessionEnd, 4s},
        {"own limit above the exit budget", 20s, ShutdownReason::logout, 10s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManualScheduler scheduler;
        testing::LogCapture log;
        AppShutdownCoordinator coordinator(scheduler, log.logger());
        auto hanging = std::make_shared<Promise<void>>(scheduler);
        auto registration = coordinator.registerParticipant(
            ShutdownParticipant{"skills-orchestrator", ShutdownPhase::cancelTasks, row.timeout,
                                [hanging](ShutdownReason) { return hanging->future(); }});

        Future<ShutdownReport> run = coordinator.runShutdown(row.reason);
        scheduler.advance(row.expected - 1ms);
        EXPECT_FALSE(run.isReady());
        scheduler.advance(1ms);
        ASSERT_TRUE(run.isReady());

        EXPECT_EQ(run.value().outcomeOf("skills-orchestrator"), ParticipantOutcome::timedOut);
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(row.expected).count();
        EXPECT_THAT(log.entries(), ElementsAre("W [Shutdown] skills-orchestrator did not finish within " +
                                               std::to_string(millis) + " ms; moving on"));
        // Finishing late changes nothing.
        hanging->setValue();
        scheduler.runAll();
        EXPECT_EQ(coordinator.report()->outcomeOf("skills-orchestrator"), ParticipantOutcome::timedOut);
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST_F(AppShutdownCoordinatorTest, FailingParticipantsAreRecordedAndTheRunGoesOn) {
    auto throwing = coordinator_.registerParticipant(failing("conversion", ShutdownPhase::cancelTasks, true));
    auto failingLater = coordinator_.registerParticipant(failing("deck-autosave", ShutdownPhase::flushWrites, false));
    auto fine = coordinator_.registerParticipant(finishing("vault-view-cache", ShutdownPhase::cleanupTemp, 10ms));

    const ShutdownReport report = runToEnd(ShutdownReason::quit);

    EXPECT_THAT(report.outcomes, ElementsAre(Pair("conversion", ParticipantOutcome::failed),
                                             Pair("deck-autosave", ParticipantOutcome::failed),
                                             Pair("vault-view-cache", ParticipantOutcome::completed)));
    EXPECT_THAT(log_.entries(),
                ElementsAre("W [Shutdown] conversion failed | disk gone", "W [Shutdown] deck-autosave failed | disk gone"));
}

TEST_F(AppShutdownCoordinatorTest, PhasesRunInOrderAndAPhaseRunsItsParticipantsTogether) {
    // Registered against the phase order on purpose.
    auto temp = coordinator_.registerParticipant(finishing("vault-view-cache", ShutdownPhase::cleanupTemp, 1s));
    auto whiteboard = coordinator_.registerParticipant(finishing("whiteboard", ShutdownPhase::flushWrites, 2s));
    auto notes = coordinator_.registerParticipant(finishing("note-editor", ShutdownPhase::flushWrites, 1s));
    auto ovessa = coordinator_.registerParticipant(finishing("ovessa", ShutdownPhase::cancelTasks, 1s));

    Future<ShutdownReport> run = coordinator_.runShutdown(ShutdownReason::quit);
    scheduler_.advance(1s);
    EXPECT_THAT(started_, ElementsAre("ovessa", "whiteboard", "note-editor"));
    scheduler_.runAll();

    EXPECT_THAT(started_, ElementsAre("ovessa", "whiteboard", "note-editor", "vault-view-cache"));
    // 1 s + the longer of 2 s and 1 s + 1 s.
    EXPECT_EQ(run.value().elapsed, 4s);
    EXPECT_THAT(run.value().outcomes, ElementsAre(Pair("ovessa", ParticipantOutcome::completed),
                                                  Pair("whiteboard", ParticipantOutcome::completed),
                                                  Pair("note-editor", ParticipantOutcome::completed),
                                                  Pair("vault-view-cache", ParticipantOutcome::completed)));
}

TEST_F(AppShutdownCoordinatorTest, SpentBudgetSkipsEveryLaterPhaseWithOneWarningEach) {
    auto slow = coordinator_.registerParticipant(
        finishing("explorer-index", ShutdownPhase::closeStorage, std::nullopt, 20s));
    auto watchers = coordinator_.registerParticipant(finishing("watch-a", ShutdownPhase::stopWatchers, 1s));
    auto watchers2 = coordinator_.registerParticipant(finishing("watch-b", ShutdownPhase::stopWatchers, 1s));
    auto voice = coordinator_.registerParticipant(finishing("voice", ShutdownPhase::releaseDevices, 1s));

    const ShutdownReport report = runToEnd(ShutdownReason::quit);

    EXPECT_EQ(report.elapsed, 10s);
    EXPECT_THAT(started_, ElementsAre("explorer-index"));
    EXPECT_THAT(report.outcomes, ElementsAre(Pair("explorer-index", ParticipantOutcome::timedOut),
                                             Pair("watch-a", ParticipantOutcome::skipped),
                                             Pair("watch-b", ParticipantOutcome::skipped),
                                             Pair("voice", ParticipantOutcome::skipped)));
    EXPECT_THAT(log_.entries(),
                ElementsAre("W [Shutdown] explorer-index did not finish within 10000 ms; moving on",
                            "W [Shutdown] budget spent; skipped stopWatchers (2 participant(s))",
                            "W [Shutdown] budget spent; skipped releaseDevices (1 participant(s))"));
}

TEST_F(AppShutdownCoordinatorTest, RepeatedNamesGetNumberedKeys) {
    auto a = coordinator_.registerParticipant(finishing("voice", ShutdownPhase::releaseDevices, 1ms));
    auto b = coordinator_.registerParticipant(finishing("voice", ShutdownPhase::releaseDevices, 1ms));
    auto c = coordinator_.registerParticipant(finishing("voice#2", ShutdownPhase::cleanupTemp, 1ms));
    auto d = coordinator_.registerParticipant(finishing("voice", ShutdownPhase::cleanupTemp, 1ms));

    const ShutdownReport report = runToEnd(ShutdownReason::quit);

    EXPECT_THAT(report.outcomes, ElementsAre(Pair("voice", ParticipantOutcome::completed),
                                             Pair("voice#2", ParticipantOutcome::completed),
                                             Pair("voice#2#2", ParticipantOutcome::completed),
                                             Pair("voice#3", ParticipantOutcome::completed)));
}

TEST_F(AppShutdownCoordinatorTest, FinishedShutdownAnswersAtOnceAndNeverRunsAgain) {
    auto participant = coordinator_.registerParticipant(finishing("document-facts", ShutdownPhase::closeStorage, 1s));
    const ShutdownReport first = runToEnd(ShutdownReason::logout);

    int asked = 0;
    auto guard = coordinator_.addExitGuard([&](ShutdownReason) {
        ++asked;
        return makeReadyFuture(scheduler_, false);
    });
    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::quit);
    EXPECT_TRUE(answer.isReady());
    EXPECT_EQ(answer.value(), ExitResponse::exit);
    const ShutdownReport again = runToEnd(ShutdownReason::quit);

    EXPECT_EQ(asked, 0);
    EXPECT_EQ(again.reason, ShutdownReason::logout);
    EXPECT_EQ(again.outcomes, first.outcomes);
    EXPECT_THAT(started_, ElementsAre("document-facts"));
    EXPECT_FALSE(coordinator_.acceptingWork());
}

TEST_F(AppShutdownCoordinatorTest, ConcurrentRunsShareOneRun) {
    auto participant = coordinator_.registerParticipant(finishing("latex-compiles", ShutdownPhase::cancelTasks, 1s));

    Future<ShutdownReport> first = coordinator_.runShutdown(ShutdownReason::quit);
    Future<ShutdownReport> second = coordinator_.runShutdown(ShutdownReason::sessionEnd);
    scheduler_.runAll();

    EXPECT_THAT(started_, ElementsAre("latex-compiles"));
    EXPECT_EQ(second.value().reason, ShutdownReason::quit);
}

TEST_F(AppShutdownCoordinatorTest, CancelledRegistrationsAreNotRun) {
    auto kept = coordinator_.registerParticipant(finishing("kept", ShutdownPhase::flushWrites, 1ms));
    auto dropped = coordinator_.registerParticipant(finishing("dropped", ShutdownPhase::flushWrites, 1ms));
    dropped.cancel();
    dropped.cancel();
    {
        auto scoped = coordinator_.registerParticipant(finishing("scoped", ShutdownPhase::flushWrites, 1ms));
    }
    int asked = 0;
    auto guard = coordinator_.addExitGuard([&](ShutdownReason) {
        ++asked;
        return makeReadyFuture(scheduler_, false);
    });
    guard.cancel();

    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::quit);
    scheduler_.runAll();

    EXPECT_EQ(answer.value(), ExitResponse::exit);
    EXPECT_EQ(asked, 0);
    EXPECT_THAT(started_, ElementsAre("kept"));
}

TEST_F(AppShutdownCoordinatorTest, ParticipantRegisteredDuringTheRunRunsOnlyInALaterPhase) {
    std::vector<ShutdownRegistration> lateRegistrations;
    ShutdownParticipant registering;
    registering.name = "registering";
    registering.phase = ShutdownPhase::persistState;
    registering.run = [&](ShutdownReason) {
        lateRegistrations.push_back(
            coordinator_.registerParticipant(finishing("too-late", ShutdownPhase::cancelTasks, 1ms)));
        lateRegistrations.push_back(
            coordinator_.registerParticipant(finishing("same-phase", ShutdownPhase::persistState, 1ms)));
        lateRegistrations.push_back(
            coordinator_.registerParticipant(finishing("in-time", ShutdownPhase::stopWorkers, 1ms)));
        return makeReadyFuture(scheduler_);
    };
    auto registration = coordinator_.registerParticipant(registering);

    const ShutdownReport report = runToEnd(ShutdownReason::quit);

    EXPECT_THAT(started_, ElementsAre("in-time"));
    EXPECT_THAT(report.outcomes, ElementsAre(Pair("registering", ParticipantOutcome::completed),
                                             Pair("in-time", ParticipantOutcome::completed)));
}

TEST_F(AppShutdownCoordinatorTest, ThrowingStageListenerDoesNotDisturbTheExit) {
    coordinator_.setStageListener([](ShutdownStage) { throw std::runtime_error("listener"); });

    Future<ExitResponse> answer = coordinator_.requestExit(ShutdownReason::quit);
    scheduler_.runAll();

    EXPECT_EQ(answer.value(), ExitResponse::exit);
    EXPECT_TRUE(coordinator_.report().has_value());
}

TEST(ShutdownTypesTest, ReasonParsingFallsBackToQuit) {
    EXPECT_EQ(parseShutdownReason("sessionEnd"), ShutdownReason::sessionEnd);
    EXPECT_EQ(parseShutdownReason("windowClosed"), ShutdownReason::windowClosed);
    EXPECT_EQ(parseShutdownReason("logout"), ShutdownReason::logout);
    EXPECT_EQ(parseShutdownReason("SessionEnd"), ShutdownReason::quit);
    EXPECT_EQ(parseShutdownReason(""), ShutdownReason::quit);
    EXPECT_EQ(parseShutdownReason(std::nullopt), ShutdownReason::quit);
}

}  // namespace
}  // namespace quorvel
