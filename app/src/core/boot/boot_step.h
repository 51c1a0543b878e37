#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"

namespace quorvel::boot {

// How long one guarded start-up action may take before the boot goes on without it.
inline constexpr std::chrono::seconds kBootStepTimeLimit{2};
// The warning of a skipped step begins with this; the step's label follows.
inline constexpr std::string_view kBootStepSkippedPrefix = "Boot step skipped: ";
// The one step so run: the window manager's initialisation.
inline constexpr std::string_view kWindowManagerStepLabel = "windowManager.ensureInitialized";

using BootAction = std::function<Future<void>()>;

// Runs one start-up action that waits on something outside the module, for at most
// kBootStepTimeLimit. Never fails: when the action throws, fails or is late, logs the warning
// kBootStepSkippedPrefix + label with the error and completes normally. A late action still
// runs on; its outcome is ignored.
Future<void> bootStep(Scheduler& scheduler, std::string label, const BootAction& action,
                      AppLogger& logger = AppLogger::shared());

}  // namespace quorvel::boot
