#pragma once

#include <memory>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/startup_checks/camera_controller.h"

namespace quorvel::startup_checks {

inline constexpr const char* kCameraDisposeFailedWarning = "Camera dispose failed (ignored)";

// Releases a capture screen's camera; nothing for an absent one. Never fails: a failure of the
// release is logged as a warning and otherwise ignored.
Future<void> safeDisposeCamera(Scheduler& scheduler, std::shared_ptr<CameraController> camera,
                               AppLogger& logger = AppLogger::shared());

}  // namespace quorvel::startup_checks
