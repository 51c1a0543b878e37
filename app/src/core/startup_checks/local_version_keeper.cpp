#include "core/startup_checks/local_version_keeper.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quorvel::startup_checks {
namespace {

std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void LocalVersionKeeper::setHook(KeepVersionHook hook) {
    const std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

void LocalVersionKeeper::clearHook() {
    const std::lock_guard lock(mutex_);
    hook_ = nullptr;
}

Future<void> LocalVersionKeeper::keep(Scheduler& scheduler, const std::string& path, LocalVersionReason reason) {
    KeepVersionHook hook;
    {
        const std::lock_guard lock(mutex_);
        hook = hook_;
    }
    if (!hook) {
        return makeReadyFuture(scheduler);
    }
    AppLogger& logger = logger_;
    auto logFailure = [&logger](std::exception_ptr failure) {
        logger.warning(kKeepFailedWarning, describe(std::move(failure)));
    };
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        logFailure(std::make_exception_ptr(std::filesystem::filesystem_error("cannot inspect the file", path, error)));
        return makeReadyFuture(scheduler);
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return makeReadyFuture(scheduler);
    }
    Future<void> kept;
    try {
        kept = hook(path, reason);
    } catch (...) {
        logFailure(std::current_exception());
        return makeReadyFuture(scheduler);
    }
    if (!kept.valid()) {
        logFailure(std::make_exception_ptr(std::logic_error("the keep-version hook gave no result")));
        return makeReadyFuture(scheduler);
    }
    return kept.recover(logFailure);
}

LocalVersionKeeper& localVersionKeeper() {
    static LocalVersionKeeper keeper;
    return keeper;
}

Future<void> keepLocalVersion(Scheduler& scheduler, const std::string& path, LocalVersionReason reason) {
    return localVersionKeeper().keep(scheduler, path, reason);
}

}  // namespace quorvel::startup_checks
