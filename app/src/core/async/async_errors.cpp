#include "core/async/async_errors.h"

#include <chrono>
#include <string>

namespace quorvel {

BrokenPromise::BrokenPromise() : std::logic_error("promise destroyed before it was completed") {}

TimeoutException::TimeoutException(Scheduler::Duration after)
    : std::runtime_error("timed out after " +
                         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(after).count()) +
                         " ms"),
      after_(after) {}

}  // namespace quorvel
