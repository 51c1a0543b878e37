#include "cloud/backend_failure.h"

#include <utility>

namespace quorvel::cloud {

namespace {

std::string describe(const std::string& service, const std::string& code, const std::optional<std::string>& message) {
    std::string text = "[" + service + "/" + code + "]";
    if (message) {
        text += " " + *message;
    }
    return text;
}

}  // namespace

BackendFailure::BackendFailure(std::string service, std::string code, std::optional<std::string> message)
    : std::runtime_error(describe(service, code, message)),
      service_(std::move(service)),
      code_(std::move(code)),
      message_(std::move(message)) {}

AuthFailure::AuthFailure(std::string code, std::optional<std::string> message)
    : BackendFailure(std::string(kAuthService), std::move(code), std::move(message)) {}

CallableFailure::CallableFailure(std::string code, std::optional<std::string> message, nlohmann::json details)
    : BackendFailure(std::string(kFunctionsService), std::move(code), std::move(message)),
      details_(std::move(details)) {}

DatabaseFailure::DatabaseFailure(std::string code, std::optional<std::string> message)
    : BackendFailure(std::string(kDatabaseService), std::move(code), std::move(message)) {}

StorageFailure::StorageFailure(std::string code, std::optional<std::string> message)
    : BackendFailure(std::string(kStorageService), std::move(code), std::move(message)) {}

}  // namespace quorvel::cloud
