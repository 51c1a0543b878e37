#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/lifecycle/shutdown_registration.h"
#include "core/lifecycle/shutdown_types.h"

namespace quorvel {

class AppLogger;

// Ends the application in ordered phases within a fixed time budget, so that a hung service
// never keeps the window open. Services register participants (one clean-up action in one
// phase); screens with unsaved work add an exit guard that may refuse an exit, except at the
// end of the session.
//
// A shutdown runs at most once per process: every exit request after it answers exit at once,
// and acceptingWork() stays false from its start on. Within a phase the participants run at the
// same time; each is given its own limit (its timeout, or kDefaultParticipantTimeout), capped by
// what is left of the budget, and is not cancelled when it overruns. Phases that find the budget
// spent are skipped.
//
// Use on the scheduler's thread; acceptingWork() may be read from any thread. There is one
// coordinator per process (installInstance / instance); tests build their own.
class AppShutdownCoordinator {
public:
    using Duration = Scheduler::Duration;
    using ExitGuardCheck = std::function<Future<bool>(ShutdownReason)>;
    using StageListener = std::function<void(ShutdownStage)>;

    // The whole run for every reason but sessionEnd.
    static constexpr Duration kExitBudget = std::chrono::seconds(10);
    // The whole run at the end of the session: the runner waits 4500 ms for the answer.
    static constexpr Duration kSessionEndBudget = std::chrono::seconds(4);
    static constexpr Duration kDefaultParticipantTimeout = std::chrono::seconds(3);
    // The one exit guard of the application: the reader workspace's unsaved documents.
    static constexpr std::string_view kExitGuardName = "reader-unsaved-documents";

    // Both are borrowed and must outlive the coordinator and every run it started.
    AppShutdownCoordinator(Scheduler& scheduler, AppLogger& logger);
    AppShutdownCoordinator(const AppShutdownCoordinator&) = delete;
    AppShutdownCoordinator& operator=(const AppShutdownCoordinator&) = delete;
    ~AppShutdownCoordinator();

    // Creates the process's coordinator on the UI scheduler with the shared logger. Throws
    // std::logic_error when called twice.
    static AppShutdownCoordinator& installInstance(Scheduler& scheduler);
    // The process's coordinator; throws std::logic_error before installInstance.
    static AppShutdownCoordinator& instance();
    static bool hasInstance();

    // Participants are run in registration order within their phase. One registered after its
    // phase has passed is not run.
    ShutdownRegistration registerParticipant(ShutdownParticipant participant);
    // A check answering true allows the exit; one that fails counts as allowing.
    ShutdownRegistration addExitGuard(ExitGuardCheck check);

    // Asks the guards (not at sessionEnd), then runs the shutdown. Requests while one is pending
    // share its guard round; after a cancel the next request asks again.
    Future<ExitResponse> requestExit(ShutdownReason reason);
    // Starts the run, or joins the one in progress, or gives the kept report.
    Future<ShutdownReport> runShutdown(ShutdownReason reason);

    Scheduler& scheduler() const;

    // True until a shutdown run starts; long new work should not start once it is false.
    bool acceptingWork() const;
    // The report of the finished run; nothing before.
    std::optional<ShutdownReport> report() const;

    // Called with every stage; an error it throws is ignored. An empty listener clears it.
    void setStageListener(StageListener listener);
    const StageListener& stageListener() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quorvel
