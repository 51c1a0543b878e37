#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/startup_checks/local_version_reason.h"

namespace quorvel::startup_checks {

// Keeps a copy of a file's present content as a local version; fails when the copy cannot be
// made. The local versions store provides it at start-up.
using KeepVersionHook = std::function<Future<void>(const std::string& path, LocalVersionReason reason)>;

// The slot for the keep-version hook, and the step that every feature overwriting a file in
// place runs first. Empty until the local versions store fills it; a save never waits on a
// missing or failing hook. setHook and clearHook may be called from any thread.
class LocalVersionKeeper {
public:
    static constexpr const char* kKeepFailedWarning =
        "[Versions] no version was kept before overwriting a file; the save goes on";

    // The logger must outlive the keeper.
    explicit LocalVersionKeeper(AppLogger& logger = AppLogger::shared()) : logger_(logger) {}

    void setHook(KeepVersionHook hook);
    void clearHook();

    // Keeps a version of `path` when a hook is set and the path names a regular file (a link is
    // not followed). Never fails: a failure is logged once and the caller's write goes on.
    Future<void> keep(Scheduler& scheduler, const std::string& path, LocalVersionReason reason);

private:
    AppLogger& logger_;
    std::mutex mutex_;
    KeepVersionHook hook_;
};

// The process-wide keeper that the local versions start-up step fills.
LocalVersionKeeper& localVersionKeeper();

// localVersionKeeper().keep(...).
Future<void> keepLocalVersion(Scheduler& scheduler, const std::string& path, LocalVersionReason reason);

}  // namespace quorvel::startup_checks
