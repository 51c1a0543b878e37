#pragma once

// The backend's callable functions over HTTPS, spoken by the application itself: for desktops
// where the backend SDK has no native plugin. It takes effect only where it is installed as
// the callable functions port (account_language::cloudCallableFunctionsProvider); nothing
// installs it yet, so it stays idle.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/account_language/callable_functions_port.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/callable/callable_response.h"
#include "core/callable/http_client.h"

namespace quorvel::callable {

// The backend's domain of callable functions; the host is "<region>-<project id>" before it.
inline constexpr std::string_view kCallableFunctionsDomain = ".cloudfunctions.net";
inline constexpr std::string_view kDefaultCallableRegion = "us-central1";
// The time limit of a call made without options.
inline constexpr std::chrono::seconds kDefaultCallableTimeout{60};
// The longest response body a call accepts.
inline constexpr std::size_t kMaxCallableResponseBytes = 32 * 1024 * 1024;

inline constexpr std::string_view kMissingNameMessage = "A callable function name or URL is required.";
inline constexpr std::string_view kMissingProjectMessage =
    "FirebaseOptions.projectId is required for callable functions.";
inline constexpr std::string_view kInvalidHostMessage =
    "The region and project id of callable functions must be host name labels.";
inline constexpr std::string_view kTimeoutMessage = "The callable function did not respond before the timeout.";
inline constexpr std::string_view kUnreachableMessage = "The callable function could not be reached.";

// The backend app the calls go to.
struct CallableApp {
    std::string name = "[DEFAULT]";
    std::string projectId;
};

struct HttpsCallableOptions {
    Scheduler::Duration timeout = kDefaultCallableTimeout;
};

class FirebaseFunctionsLinux;

// One callable function. Cheap to copy; the functions object must outlive it and its calls.
class HttpsCallableLinux {
public:
    // The function's result (null for nothing). Fails with cloud::CallableFailure: for the
    // endpoint's errors, the answer's (decodeCallableResponse), "deadline-exceeded" when the
    // time limit passed and "unavailable" when the server could not be reached; other failures
    // of the HTTP stack pass unchanged. Calls may run concurrently.
    Future<nlohmann::json> call(const nlohmann::json& payload) const;

    const std::string& name() const { return name_; }

private:
    friend class FirebaseFunctionsLinux;
    HttpsCallableLinux(const FirebaseFunctionsLinux& functions, std::string name, HttpsCallableOptions options);

    // "https://<region>-<project id>.cloudfunctions.net/<name>"; throws cloud::CallableFailure
    // for an empty name ("invalid-argument"), an empty project id ("failed-precondition") and a
    // region or project id that is not a host name label ("failed-precondition").
    std::string endpoint() const;

    const FirebaseFunctionsLinux& functions_;
    std::string name_;
    HttpsCallableOptions options_;
};

class FirebaseFunctionsLinux final : public account_language::CallableFunctionsPort {
public:
    // Performs one exchange: the endpoint, the headers, the map {"data": payload} and the time
    // limit in; the response out.
    using Send = std::function<Future<LinuxCallableResponse>(const std::string& endpoint, const HttpHeaders& headers,
                                                             const nlohmann::json& body,
                                                             Scheduler::Duration timeLimit)>;
    // The signed-in user's ID token for the app, or nothing when nobody is signed in.
    using IdToken = std::function<Future<std::optional<std::string>>(const CallableApp& app)>;

    // The scheduler must outlive the object and its calls.
    FirebaseFunctionsLinux(Scheduler& scheduler, CallableApp app, std::string region, Send send, IdToken idToken);

    // The default Send: a new client from `clients` per exchange, which is dropped as soon as the
    // exchange ended. The request is a POST of the body's JSON text; the response body must be
    // valid UTF-8 (otherwise net::HttpException) and at most kMaxCallableResponseBytes long.
    // A time-out becomes "deadline-exceeded" and a socket error "unavailable", each with the
    // error's text as details.
    static Send sendOver(HttpClientFactory clients, Scheduler& scheduler);

    HttpsCallableLinux httpsCallable(std::string name, std::optional<HttpsCallableOptions> options = {}) const;

    // CallableFunctionsPort: httpsCallable(name).call(data).
    Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data) override;

    const CallableApp& app() const { return app_; }
    const std::string& region() const { return region_; }

private:
    friend class HttpsCallableLinux;

    Scheduler& scheduler_;
    CallableApp app_;
    std::string region_;
    Send send_;
    IdToken idToken_;
};

}  // namespace quorvel::callable
