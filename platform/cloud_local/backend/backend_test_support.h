#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cloud/backend_failure.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/future.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::cloud_local::testing {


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
