#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::cloud {

// Service names as the backend SDK reports them in its failures ("[service/code] message").
inline constexpr std::string_view kAuthService = "firebase_auth";
inline constexpr std::string_view kDatabaseService = "cloud_firestore";
inline constexpr std::string_view kStorageService = "firebase_storage";
inline constexpr std::string_view kFunctionsService = "firebase_functions";
inline constexpr std::string_view kCoreService = "core";

// A failure reported by the cloud backend SDK (document database, storage, auth, callable
// functions, the SDK core): the service, the service's code such as "permission-denied" or
// "unauthorized", and the message when it sent one.
// Text form: "[service/code] message", or "[service/code]" without a message.
class BackendFailure : public std::runtime_error {
public:
    BackendFailure(std::string service, std::string code, std::optional<std::string> message = std::nullopt);

    const std::string& service() const noexcept { return service_; }
    const std::string& code() const noexcept { return code_; }
    const std::optional<std::string>& message() const noexcept { return message_; }

private:
    std::string service_;
    std::string code_;
    std::optional<std::string> message_;
};

// A failure of the backend's authentication service (service kAuthService), with its code
// such as "wrong-password" or "user-disabled".
class AuthFailure : public BackendFailure {
public:
    explicit AuthFailure(std::string code, std::optional<std::string> message = std::nullopt);
};

// A failed call of a cloud function (service kFunctionsService): the code, the function's
// message and the details it attached (any JSON value; null when none). Server functions put
// a machine "reason" into the details and a human sentence into the message.
class CallableFailure : public BackendFailure {
public:
    explicit CallableFailure(std::string code, std::optional<std::string> message = std::nullopt,
                             nlohmann::json details = nullptr);

    const nlohmann::json& details() const noexcept { return details_; }

private:
    nlohmann::json details_;
};

// A failure of the document database (service kDatabaseService), with codes such as
// "not-found", "aborted" or "invalid-argument" (cloud_error_codes.h).
class DatabaseFailure : public BackendFailure {
public:
    explicit DatabaseFailure(std::string code, std::optional<std::string> message = std::nullopt);
};

// A failure of file storage (service kStorageService), with codes such as "object-not-found",
// "unauthorized", "canceled" or "quota-exceeded".
class StorageFailure : public BackendFailure {
public:
    explicit StorageFailure(std::string code, std::optional<std::string> message = std::nullopt);
};

}  // namespace quorvel::cloud
