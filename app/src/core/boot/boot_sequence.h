#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/boot/after_first_frame.h"
#include "core/boot/ai_call_guard.h"
#include "core/boot/boot_step.h"
#include "core/jobs/background_job_service.h"
#include "core/locale/app_locale.h"
#include "core/logging/app_logger.h"

namespace quorvel {
class TelemetryGate;
}

namespace quorvel::boot {

namespace detail {
struct BootSequenceState;
}

// How long the boot waits for the stored language choice before the device language applies.
inline constexpr std::chrono::seconds kPersistedLocaleTimeLimit{1};

// The state error of a job service step that gave no service.
inline constexpr std::string_view kInvalidJobServiceMessage = "Background job bootstrap returned an invalid value";

// What the parallel waits of the boot yield, for the root view.
struct BootResult {
    std::shared_ptr<jobs::BackgroundJobService> jobService;
    // The stored language choice; nothing: the device language.
    std::optional<AppLocale> bootLocale;
    DefaultAiCallGuard* aiCallGuard = nullptr;
    TelemetryGate* telemetryGate = nullptr;
};

// The start-up actions as the application binds them. An empty action is skipped (an empty
// waited-for step counts as done at once, with nothing).
struct BootSteps {
    std::function<void()> installLaunchProbe;
    std::function<void()> installFilePicker;
    std::function<void(const std::vector<std::string>& launchArgs)> recordLaunchArgs;
    // Run through bootStep (kBootStepTimeLimit) under kWindowManagerStepLabel; not waited for
    // until the parallel waits.
    BootAction initializeWindowManager;
    // Keep the window from drawing until releaseFirstFrame.
    std::function<void()> holdFirstFrame;
    std::function<void()> setupErrorHandlers;
    std::function<void()> validateEnvironment;
    // Started, never waited for (CloudBackendStartup::initialize).
    std::function<void()> startCloudBackend;
    // The parallel waits. The job service and both guards keep their own time limits
    // (createBootBackgroundJobService, bootstrapAiCallGuard, bootstrapTelemetryGate); the stored
    // locale is limited here to kPersistedLocaleTimeLimit.
    std::function<Future<std::shared_ptr<jobs::BackgroundJobService>>()> createJobService;
    std::function<Future<std::optional<AppLocale>>()> readPersistedLocale;
    std::function<Future<DefaultAiCallGuard*>()> bootstrapAiCallGuard;
    std::function<Future<TelemetryGate*>()> bootstrapTelemetryGate;
    std::function<void()> markLaunchProbe;
    // Creates the provider container with the boot's overrides and attaches the root view.
    std::function<void(const BootResult& result)> attachRootView;
    std::function<void()> releaseFirstFrame;
    // Runs a callback once after the next drawn frame.
    PostFrameCallbackRegistrar onNextFrame;
    // The work that the first screen does not need; runs once, after the first frame or at the
    // latest kAfterFirstFrameLimit after the root view was attached.
    std::function<void()> deferredStartup;
};

// The boot body of the application module: from nothing to the root view within about two
// seconds, whatever the state of the preferences store, the window manager or the cloud
// backend. Every outside wait has a limit and a fallback, the backend starts beside the waits,
// and the deferred start-up runs only after the first frame.
//
// An error escaping a step goes to the zone handler, and the root view is then not attached.
// Use on the scheduler's thread; the steps' captures must outlive the run.
class BootSequence {
public:
    using ZoneErrorHandler = std::function<void(std::exception_ptr error)>;

    // The logger gets the skipped-step warning; both are borrowed and must outlive the run.
    BootSequence(Scheduler& scheduler, BootSteps steps, ZoneErrorHandler onError,
                 AppLogger& logger = AppLogger::shared());
    BootSequence(const BootSequence&) = delete;
    BootSequence& operator=(const BootSequence&) = delete;
    ~BootSequence();

    // Starts the boot body once and returns at once; the future completes when the root view is
    // attached and the first frame released, or when an escaped error was handed to the zone
    // handler. Never fails.
    Future<void> run(std::vector<std::string> launchArgs = {});

    // The waits' result once the root view is attached.
    const std::optional<BootResult>& result() const;

private:
    std::shared_ptr<detail::BootSequenceState> state_;
};

}  // namespace quorvel::boot
