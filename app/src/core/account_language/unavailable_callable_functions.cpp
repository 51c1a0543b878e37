#include "core/account_language/unavailable_callable_functions.h"

#include "cloud/backend_failure.h"

namespace quorvel::account_language {

Future<nlohmann::json> UnavailableCallableFunctions::call(const std::string& /*name*/, const nlohmann::json& /*data*/) {
    return makeFailedFuture<nlohmann::json>(
        scheduler_, cloud::BackendFailure(std::string(cloud::kCoreService), "no-app", "No cloud backend is attached"));
}

}  // namespace quorvel::account_language
