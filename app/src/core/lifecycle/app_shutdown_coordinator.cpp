#include "core/lifecycle/app_shutdown_coordinator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "core/async/when_all.h"
#include "core/logging/app_logger.h"
#include "shared/errors/error_text.h"

namespace quorvel {
namespace {

struct Entry {
    std::uint64_t sequence = 0;
    ShutdownParticipant participant;
};

struct Guard {
    std::uint64_t sequence = 0;
    std::string name;
    AppShutdownCoordinator::ExitGuardCheck check;
};

std::optional<std::string> errorTextFor(const std::exception_ptr& error) {
    std::string text = errorTextOf(error);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// The name, or the name with "#2", "#3", ... when the report already holds it.
std::string outcomeKey(const ShutdownReport& report, const std::string& name) {
    if (!report.outcomeOf(name)) {
        return name;
    }
    for (int number = 2;; ++number) {
        std::string key = name + "#" + std::to_string(number);
        if (!report.outcomeOf(key)) {
            return key;
        }
    }
}

}  // namespace

struct AppShutdownCoordinator::State : std::enable_shared_from_this<State> {
    State(Scheduler& s, AppLogger& l) : scheduler(s), logger(l) {}

    Scheduler& scheduler;
    AppLogger& logger;
    std::vector<Entry> entries;
    std::vector<Guard> guards;
    std::uint64_t nextSequence = 0;
    std::atomic<bool> acceptingWork{true};
    std::optional<Future<ExitResponse>> pendingExit;
    std::uint64_t pendingGeneration = 0;
    std::optional<ShutdownReport> report;
    StageListener stageListener;
    std::optional<Future<ShutdownReport>> running;

    void reportStage(ShutdownStage stage) {
        if (!stageListener) {
            return;
        }
        // A copy: the listener may replace itself.
        StageListener listener = stageListener;
        try {
            listener(stage);
        } catch (...) {
            // A listener's fault must not disturb the exit.
        }
    }

    Future<ShutdownReport> runShutdown(ShutdownReason reason) {
        if (report) {
            return makeReadyFuture(scheduler, *report);
        }
        if (running) {
            return *running;
        }
        // Kept before the body starts: a run without participants finishes inside start().
        Promise<ShutdownReport> promise(scheduler);
        running = promise.future();
        Future<ShutdownReport> run = runPhases(shared_from_this(), reason).start(scheduler);
        run.onComplete([promise = std::make_shared<Promise<ShutdownReport>>(std::move(promise))](
                           const Outcome<ShutdownReport>& outcome) { promise->tryComplete(outcome); });
        return *running;
    }

    Future<ExitResponse> requestExit(ShutdownReason reason) {
        if (report) {
            return makeReadyFuture(scheduler, ExitResponse::exit);
        }
        if (reason == ShutdownReason::sessionEnd) {
            return runShutdown(reason).then([](const ShutdownReport&) { return ExitResponse::exit; });
        }
        if (pendingExit) {
            return *pendingExit;
        }
        const std::uint64_t generation = ++pendingGeneration;
        Promise<ExitResponse> promise(scheduler);
        pendingExit = promise.future();
        Future<ExitResponse> answer = guardedExit(shared_from_this(), reason, generation).start(scheduler);
        answer.onComplete([promise = std::make_shared<Promise<ExitResponse>>(std::move(promise))](
                              const Outcome<ExitResponse>& outcome) { promise->tryComplete(outcome); });
        return *pendingExit;
    }

    static Task<ExitResponse> guardedExit(std::shared_ptr<State> self, ShutdownReason reason,
                                          std::uint64_t generation) {
        if (!self->guards.empty()) {
            self->reportStage(ShutdownStage::prompting);
            // A copy: guards may be added or cancelled while one is being asked.
            const std::vector<Guard> guards = self->guards;
            for (const Guard& guard : guards) {
                bool allowed = true;
                std::exception_ptr failure;
                try {
                    if (!guard.check) {
                        throw std::logic_error("exit guard without a check");
                    }
                    Future<bool> answer = guard.check(reason);
                    allowed = co_await answer;
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure) {
                    self->logger.warning("[Shutdown] exit guard \"" + guard.name + "\" failed; continuing",
                                         errorTextFor(failure));
                    allowed = true;
                }
                if (!allowed) {
                    if (self->pendingGeneration == generation) {
                        self->pendingExit.reset();
                    }
                    self->reportStage(ShutdownStage::cancelled);
                    co_return ExitResponse::cancel;
                }
            }
        }
        co_await self->runShutdown(reason);
        co_return ExitResponse::exit;
    }

    static Task<ShutdownReport> runPhases(std::shared_ptr<State> self, ShutdownReason reason) {
        self->acceptingWork = false;
        self->reportStage(ShutdownStage::running);
        const Scheduler::TimePoint start = self->scheduler.now();
        const Duration budget = reason == ShutdownReason::sessionEnd ? kSessionEndBudget : kExitBudget;
        ShutdownReport report;
        report.reason = reason;

        for (const ShutdownPhase phase : kShutdownPhases) {
            // The list is kept in registration order.
            std::vector<ShutdownParticipant> participants;
            for (const Entry& entry : self->entries) {
                if (entry.participant.phase == phase) {
                    participants.push_back(entry.participant);
                }
            }
            if (participants.empty()) {
                continue;
            }
            const Duration remaining = budget - (self->scheduler.now() - start);
            if (remaining <= Duration::zero()) {
                for (const auto& participant : participants) {
                    report.outcomes.emplace_back(outcomeKey(report, participant.name), ParticipantOutcome::skipped);
                }
                self->logger.warning("[Shutdown] budget spent; skipped " + std::string(shutdownPhaseName(phase)) +
                                     " (" + std::to_string(participants.size()) + " participant(s))");
                continue;
            }
            std::vector<Future<ParticipantOutcome>> runs;
            runs.reserve(participants.size());
            for (const auto& participant : participants) {
                runs.push_back(self->runParticipant(participant, reason, remaining));
            }
            const std::vector<ParticipantOutcome> outcomes = co_await whenAll(self->scheduler, std::move(runs));
            for (std::size_t i = 0; i < participants.size(); ++i) {
                report.outcomes.emplace_back(outcomeKey(report, participants[i].name), outcomes[i]);
            }
        }

        report.elapsed = self->scheduler.now() - start;
        self->report = report;
        self->reportStage(ShutdownStage::finished);
        co_return report;
    }

    // Never fails: every way out is an outcome.
    Future<ParticipantOutcome> runParticipant(const ShutdownParticipant& participant, ShutdownReason reason,
                                              Duration remaining) {
        const Duration limit =
            std::max(std::min(participant.timeout.value_or(kDefaultParticipantTimeout), remaining), Duration::zero());
        Future<void> action;
        try {
            if (!participant.run) {
                throw std::logic_error("participant without a clean-up action");
            }
            action = participant.run(reason);
            if (!action.valid()) {
                throw std::logic_error("clean-up action without a future");
            }
        } catch (...) {
            logFailure(participant.name, std::current_exception());
            return makeReadyFuture(scheduler, ParticipantOutcome::failed);
        }

        struct Race {
            explicit Race(Scheduler& s) : promise(s) {}
            Promise<ParticipantOutcome> promise;
            Scheduler::TimerId timer = 0;
        };
        auto race = std::make_shared<Race>(scheduler);
        Future<ParticipantOutcome> outcome = race->promise.future();
        const auto self = shared_from_this();
        const std::string name = participant.name;
        race->timer = scheduler.postDelayed(limit, [race, self, name, limit] {
            if (race->promise.trySetValue(ParticipantOutcome::timedOut)) {
                const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
                // The action goes on in the background; nothing here can stop it.
                self->logger.warning("[Shutdown] " + name + " did not finish within " + std::to_string(millis) +
                                     " ms; moving on");
            }
        });
        action.onComplete([race, self, name](const Outcome<void>& result) {
            const ParticipantOutcome value = result.ok() ? ParticipantOutcome::completed : ParticipantOutcome::failed;
            if (!race->promise.trySetValue(value)) {
                return;
            }
            self->scheduler.cancel(race->timer);
            if (!result.ok()) {
                self->logFailure(name, result.failure());
            }
        });
        return outcome;
    }

    void logFailure(const std::string& name, const std::exception_ptr& error) {
        logger.warning("[Shutdown] " + name + " failed", errorTextFor(error));
    }
};

namespace {

std::unique_ptr<AppShutdownCoordinator>& processCoordinator() {
    // The process-wide coordinator that services register with; lives until the process ends.
    static std::unique_ptr<AppShutdownCoordinator> coordinator;
    return coordinator;
}

}  // namespace

AppShutdownCoordinator::AppShutdownCoordinator(Scheduler& scheduler, AppLogger& logger)
    : state_(std::make_shared<State>(scheduler, logger)) {}

AppShutdownCoordinator::~AppShutdownCoordinator() = default;

AppShutdownCoordinator& AppShutdownCoordinator::installInstance(Scheduler& scheduler) {
    auto& coordinator = processCoordinator();
    if (coordinator) {
        throw std::logic_error("AppShutdownCoordinator::installInstance called twice");
    }
    coordinator = std::make_unique<AppShutdownCoordinator>(scheduler, AppLogger::shared());
    return *coordinator;
}

AppShutdownCoordinator& AppShutdownCoordinator::instance() {
    auto& coordinator = processCoordinator();
    if (!coordinator) {
        throw std::logic_error("AppShutdownCoordinator::instance before installInstance");
    }
    return *coordinator;
}

bool AppShutdownCoordinator::hasInstance() {
    return processCoordinator() != nullptr;
}

ShutdownRegistration AppShutdownCoordinator::registerParticipant(ShutdownParticipant participant) {
    const std::uint64_t sequence = state_->nextSequence++;
    state_->entries.push_back(Entry{sequence, std::move(participant)});
    return ShutdownRegistration([weak = std::weak_ptr<State>(state_), sequence] {
        if (const auto state = weak.lock()) {
            std::erase_if(state->entries, [sequence](const Entry& entry) { return entry.sequence == sequence; });
        }
    });
}

ShutdownRegistration AppShutdownCoordinator::addExitGuard(ExitGuardCheck check) {
    const std::uint64_t sequence = state_->nextSequence++;
    state_->guards.push_back(Guard{sequence, std::string(kExitGuardName), std::move(check)});
    return ShutdownRegistration([weak = std::weak_ptr<State>(state_), sequence] {
        if (const auto state = weak.lock()) {
            std::erase_if(state->guards, [sequence](const Guard& guard) { return guard.sequence == sequence; });
        }
    });
}

Future<ExitResponse> AppShutdownCoordinator::requestExit(ShutdownReason reason) {
    return state_->requestExit(reason);
}

Future<ShutdownReport> AppShutdownCoordinator::runShutdown(ShutdownReason reason) {
    return state_->runShutdown(reason);
}

Scheduler& AppShutdownCoordinator::scheduler() const {
    return state_->scheduler;
}

bool AppShutdownCoordinator::acceptingWork() const {
    return state_->acceptingWork.load();
}

std::optional<ShutdownReport> AppShutdownCoordinator::report() const {
    return state_->report;
}

void AppShutdownCoordinator::setStageListener(StageListener listener) {
    state_->stageListener = std::move(listener);
}

const AppShutdownCoordinator::StageListener& AppShutdownCoordinator::stageListener() const {
    return state_->stageListener;
}

}  // namespace quorvel
