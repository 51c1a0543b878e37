#include "core/startup_checks/safe_dispose_camera.h"

#include <exception>
#include <string>
#include <utility>

namespace quorvel::startup_checks {
namespace {

void logFailure(AppLogger& logger, std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        logger.warning(kCameraDisposeFailedWarning, error);
    } catch (...) {
        logger.warning(kCameraDisposeFailedWarning, std::string_view("unknown error"));
    }
}

}  // namespace

Future<void> safeDisposeCamera(Scheduler& scheduler, std::shared_ptr<CameraController> camera, AppLogger& logger) {
    if (!camera) {
        return makeReadyFuture(scheduler);
    }
    Future<void> disposed;
    try {
        disposed = camera->dispose();
    } catch (...) {
        logFailure(logger, std::current_exception());
        return makeReadyFuture(scheduler);
    }
    // The camera stays alive until its release has finished.
    return disposed.recover([&logger, camera](std::exception_ptr failure) { logFailure(logger, std::move(failure)); });
}

}  // namespace quorvel::startup_checks
