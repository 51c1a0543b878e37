#pragma once

// Ties the operating system's files to the root view: keeps the launch arguments that the
// entry point recorded, and on the root view's first build opens them through the incoming
// file service.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/incoming_file_intake.h"
#include "core/links/link_router.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::files {

// The start of the console line of a failed start-up intake; the error follows.
inline constexpr std::string_view kDesktopIntakeFailedPrefix = "[DocumentOsIntegration] desktop intake failed: ";

class DocumentOsIntegrationService {
public:
    // Replaces the recorded launch arguments with a copy of `args`, order kept; later changes
    // of the caller's list do not reach the copy. The entry point calls it before the
    // application runs. The record is process-wide (one process, one command line).
    static void recordLaunchArgs(const std::vector<std::string>& args);
    // The recorded arguments; empty before recordLaunchArgs. Shared and read-only.
    static std::shared_ptr<const std::vector<std::string>> recordedLaunchArgs();

    // Both must outlive the service. The application keeps one service.
    DocumentOsIntegrationService(Scheduler& scheduler, IncomingFileIntake& intake,
                                 DebugTraceSink trace = debugTraceSink());
    DocumentOsIntegrationService(const DocumentOsIntegrationService&) = delete;
    DocumentOsIntegrationService& operator=(const DocumentOsIntegrationService&) = delete;

    // Called by the root view on every build. Hands the router to the incoming file service
    // and starts that service; the first time only, opens the recorded launch arguments: the
    // service takes them, and when it names a target the router goes there at once (replacing
    // the page stack). A failure of that intake is swallowed with a console line. The root view
    // does not wait for the result, which never fails.
    Future<void> ensureInitialized(const links::LinkRouter& router);

    bool started() const { return started_; }

private:
    Scheduler& scheduler_;
    IncomingFileIntake& intake_;
    DebugTraceSink trace_;
    bool started_ = false;
};

}  // namespace quorvel::files
