#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud_local/core/request_auth.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// One call of a server function as the function sees it.
struct CallableRequest {
    // The verified caller; nothing when the call carried no token.
    std::optional<RequestAuth> auth;
    // The caller's data after its trip over the wire: plain JSON, null when none was sent.
    nlohmann::json data;
    // The server's time of the call.
    WallClock::TimePoint time;
};

// A server function: the request in, its answer out. It refuses with cloud::CallableFailure
// (code, message, details reach the caller unchanged); any other failure reaches the caller as
// "internal". The request is only valid during the call; copy what outlives it.
using CallableHandler = std::function<Future<nlohmann::json>(const CallableRequest& request)>;

// The server functions of one server, by name. Filled while the server is assembled, then only
// read (by every client's LocalCallables).
class CallableRegistry {
public:
    // Throws std::invalid_argument for an empty name or handler, std::logic_error for a name
    // that is registered already.
    void add(const std::string& name, CallableHandler handler);

    // The handler of `name`; null when no function has that name.
    const CallableHandler* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, CallableHandler, std::less<>> handlers_;
};

}  // namespace quorvel::cloud_local
