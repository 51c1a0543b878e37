#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cloud/backend_failure.h"
#include "core/async/future.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::cloud_local::testing {

// A private temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-cloud-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs the scheduler until the future is ready and returns its value (rethrowing its failure).
template <class T>
decltype(auto) settle(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    return future.value();
}

// The backend code of a failed future ("" when it succeeded).
template <class T>
std::string failureCode(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    try {
        future.value();
    } catch (const cloud::BackendFailure& failure) {
        return failure.code();
    }
    return {};
}

}  // namespace quorvel::cloud_local::testing
