#include "core/boot/boot_sequence.h"

#include <stdexcept>
#include <utility>

#include "core/async/task.h"

namespace quorvel::boot {

namespace detail {

struct BootSequenceState {
    BootSequenceState(Scheduler& s, BootSteps st, BootSequence::ZoneErrorHandler e, AppLogger& l)
        : scheduler(s), steps(std::move(st)), onError(std::move(e)), logger(l) {}

    Scheduler& scheduler;
    BootSteps steps;
    BootSequence::ZoneErrorHandler onError;
    AppLogger& logger;
    std::optional<Future<void>> running;
    std::optional<BootResult> result;
};

}  // namespace detail

namespace {

using State = detail::BootSequenceState;

void runIfSet(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

// A waited-for step: its future, nothing when the step is empty, or its failure.
template <class T>
Future<T> startStep(Scheduler& scheduler, const std::function<Future<T>()>& step, T nothing) {
    try {
        if (!step) {
            return makeReadyFuture(scheduler, std::move(nothing));
        }
        Future<T> future = step();
        if (!future.valid()) {
            throw std::logic_error("a boot step gave no future");
        }
        return future;
    } catch (...) {
        return makeFailedFuture<T>(scheduler, std::current_exception());
    }
}

Task<void> bootBody(std::shared_ptr<State> state, std::vector<std::string> launchArgs) {
    Scheduler& scheduler = state->scheduler;
    const BootSteps& steps = state->steps;

    runIfSet(steps.installLaunchProbe);
    runIfSet(steps.installFilePicker);
    if (steps.recordLaunchArgs) {
        steps.recordLaunchArgs(launchArgs);
    }
    Future<void> window = makeReadyFuture(scheduler);
    if (steps.initializeWindowManager) {
        window = bootStep(scheduler, std::string(kWindowManagerStepLabel), steps.initializeWindowManager,
                          state->logger);
    }
    runIfSet(steps.holdFirstFrame);
    runIfSet(steps.setupErrorHandlers);
    runIfSet(steps.validateEnvironment);
    runIfSet(steps.startCloudBackend);

    // All four start before any is waited for, so their limits run side by side.
    Future<std::shared_ptr<jobs::BackgroundJobService>> jobService =
        startStep(scheduler, steps.createJobService, std::shared_ptr<jobs::BackgroundJobService>());
    Future<std::optional<AppLocale>> locale =
        startStep(scheduler, steps.readPersistedLocale, std::optional<AppLocale>())
            .recover([](std::exception_ptr) { return std::optional<AppLocale>(); })
            .timeout(kPersistedLocaleTimeLimit, std::optional<AppLocale>());
    Future<DefaultAiCallGuard*> aiCallGuard =
        startStep(scheduler, steps.bootstrapAiCallGuard, static_cast<DefaultAiCallGuard*>(nullptr));
    Future<TelemetryGate*> telemetryGate =
        startStep(scheduler, steps.bootstrapTelemetryGate, static_cast<TelemetryGate*>(nullptr));

    BootResult result;
    result.jobService = co_await jobService;
    result.bootLocale = co_await locale;
    result.aiCallGuard = co_await aiCallGuard;
    result.telemetryGate = co_await telemetryGate;
    co_await window;

    if (!result.jobService) {
        throw std::logic_error(std::string(kInvalidJobServiceMessage));
    }

    runIfSet(steps.markLaunchProbe);
    state->result = result;
    if (steps.attachRootView) {
        steps.attachRootView(result);
    }
    runIfSet(steps.releaseFirstFrame);
    if (steps.deferredStartup) {
        afterFirstFrame(scheduler, steps.onNextFrame, steps.deferredStartup);
    }
}

}  // namespace

BootSequence::BootSequence(Scheduler& scheduler, BootSteps steps, ZoneErrorHandler onError, AppLogger& logger)
    : state_(std::make_shared<State>(scheduler, std::move(steps), std::move(onError), logger)) {}

BootSequence::~BootSequence() = default;

Future<void> BootSequence::run(std::vector<std::string> launchArgs) {
    if (!state_->running) {
        std::weak_ptr<State> weak = state_;
        state_->running = bootBody(state_, std::move(launchArgs))
                              .start(state_->scheduler)
                              .recover([weak](std::exception_ptr error) {
                                  const auto state = weak.lock();
                                  if (state && state->onError) {
                                      state->onError(error);
                                  }
                              });
    }
    return *state_->running;
}

const std::optional<BootResult>& BootSequence::result() const {
    return state_->result;
}

}  // namespace quorvel::boot
