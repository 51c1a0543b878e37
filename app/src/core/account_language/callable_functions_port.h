#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/async/future.h"

namespace quorvel::account_language {

// The cloud backend's callable functions, called as the signed-in user: the function's name and
// its data in, the function's answer (any JSON value) out. A failed call fails the future, with
// cloud::CallableFailure when the function refused. Stands in until the backend's own port
// exists; the backend adapter implements it.
class CallableFunctionsPort {
public:
    virtual ~CallableFunctionsPort() = default;

    virtual Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data) = 0;
};

}  // namespace quorvel::account_language
