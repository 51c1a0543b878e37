#include "core/files/document_os_integration_service.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace quorvel::files {

namespace {

std::shared_ptr<const std::vector<std::string>>& launchArgsRecord() {
    static std::shared_ptr<const std::vector<std::string>> record =
        std::make_shared<const std::vector<std::string>>();
    return record;
}

}  // namespace

void DocumentOsIntegrationService::recordLaunchArgs(const std::vector<std::string>& args) {
    launchArgsRecord() = std::make_shared<const std::vector<std::string>>(args);
}

std::shared_ptr<const std::vector<std::string>> DocumentOsIntegrationService::recordedLaunchArgs() {
    return launchArgsRecord();
}

DocumentOsIntegrationService::DocumentOsIntegrationService(Scheduler& scheduler, IncomingFileIntake& intake,
                                                           DebugTraceSink trace)
    : scheduler_(scheduler), intake_(intake), trace_(std::move(trace)) {}

Future<void> DocumentOsIntegrationService::ensureInitialized(const links::LinkRouter& router) {
    // The root view does not wait for this, so no failure may escape it.
    try {
        intake_.attachRouter(router);
        intake_.ensureInitialized();
        if (!started_) {
            started_ = true;
            const auto launchArgs = recordedLaunchArgs();
            if (const auto target = intake_.takeLaunchFiles(*launchArgs)) {
                if (!router.go) {
                    throw std::logic_error("the router cannot navigate");
                }
                router.go(target->location, target->extra);
            }
        }
    } catch (const std::exception& error) {
        if (trace_) {
            trace_(std::string(kDesktopIntakeFailedPrefix) + error.what());
        }
    } catch (...) {
        if (trace_) {
            trace_(std::string(kDesktopIntakeFailedPrefix) + "unknown error");
        }
    }
    return makeReadyFuture(scheduler_);
}

}  // namespace quorvel::files
