#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cloud/backend_failure.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/future.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::cloud_local::testing {

// An in-memory server for tests of features over the backend: cheap password hashing, no download
// server, blobs in `blobFolder`, the library's rules.
inline std::unique_ptr<LocalCloudServer> openTestServer(Scheduler& scheduler, WallClock& clock,
                                                        const std::filesystem::path& blobFolder) {
    LocalCloudServerOptions options;
    options.passwordCost = ScryptParameters::cheapForTests();
    options.serveDownloads = false;
    options.blobFolder = blobFolder;
    return std::make_unique<LocalCloudServer>(DataFolder(""), scheduler, clock, std::move(options));
}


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
