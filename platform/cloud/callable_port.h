#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud {

// The time limit of a call unless the caller gives one (the hosted client's default).
inline constexpr Scheduler::Duration kDefaultCallTimeout = std::chrono::seconds(60);

// Server functions called as the signed-in user: the function's name and its data (a JSON
// map, or null) in, its result (usually a map; any JSON value) out. A failed call fails the
// future with CallableFailure: the function's own code, message and details, "deadline-exceeded"
// after the timeout, "unauthenticated", "unavailable" when the server cannot be reached,
// "not-found" for an unknown function.
class CallablePort {
public:
    virtual ~CallablePort() = default;

    virtual Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data,
                                        Scheduler::Duration timeout = kDefaultCallTimeout) = 0;
};

}  // namespace quorvel::cloud
