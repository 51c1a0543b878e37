#pragma once

#include "core/account_language/callable_functions_port.h"
#include "core/async/scheduler.h"

namespace quorvel::account_language {

// The callable functions while no cloud backend is attached: every call fails with the backend
// core's "no-app" failure.
class UnavailableCallableFunctions final : public CallableFunctionsPort {
public:
    // The scheduler must outlive the port.
    explicit UnavailableCallableFunctions(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data) override;

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel::account_language
