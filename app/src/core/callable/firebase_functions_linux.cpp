#include "core/callable/firebase_functions_linux.h"

#include <exception>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/net_errors.h"
#include "core/async/async_errors.h"
#include "text/uri_encoding.h"
#include "text/utf8.h"

namespace quorvel::callable {

namespace {

using nlohmann::json;

// Opening, the response's head and its body each wait at most the time limit.
constexpr int kWaitsPerExchange = 3;

bool isHostLabel(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-') {
            return false;
        }
    }
    return true;
}

// The function name as a URL path: every "/"-separated part percent-encoded.
std::string pathOf(std::string_view name) {
    std::string path;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        path += '/';
        path += text::encodePathSegment(name.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return path;
        }
        start = slash + 1;
    }
}

[[noreturn]] void rethrowAsCallableFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TimeoutException& error) {
        throw cloud::CallableFailure("deadline-exceeded", std::string(kTimeoutMessage), error.what());
    } catch (const net::SocketException& error) {
        throw cloud::CallableFailure("unavailable", std::string(kUnreachableMessage), error.what());
    }
}

}  // namespace

HttpsCallableLinux::HttpsCallableLinux(const FirebaseFunctionsLinux& functions, std::string name,
                                       HttpsCallableOptions options)
    : functions_(functions), name_(std::move(name)), options_(options) {}

std::string HttpsCallableLinux::endpoint() const {
    if (name_.empty()) {
        throw cloud::CallableFailure("invalid-argument", std::string(kMissingNameMessage));
    }
    const std::string& projectId = functions_.app_.projectId;
    if (projectId.empty()) {
        throw cloud::CallableFailure("failed-precondition", std::string(kMissingProjectMessage));
    }
    // Anything else would let the host name, and the user's token with it, point elsewhere.
    if (!isHostLabel(functions_.region_) || !isHostLabel(projectId)) {
        throw cloud::CallableFailure("failed-precondition", std::string(kInvalidHostMessage));
    }
    return "https://" + functions_.region_ + "-" + projectId + std::string(kCallableFunctionsDomain) + pathOf(name_);
}

Future<json> HttpsCallableLinux::call(const json& payload) const {
    Scheduler& scheduler = functions_.scheduler_;
    std::string url;
    try {
        url = endpoint();
    } catch (...) {
        return makeFailedFuture<json>(scheduler, std::current_exception());
    }
    json body = json::object();
    body["data"] = payload;
    Future<std::optional<std::string>> token;
    try {
        token = functions_.idToken_(functions_.app_);
    } catch (...) {
        return makeFailedFuture<json>(scheduler, std::current_exception());
    }
    return token
        .then([send = functions_.send_, url = std::move(url), body = std::move(body),
               limit = options_.timeout](const std::optional<std::string>& idToken) {
            HttpHeaders headers{{"content-type", "application/json; charset=utf-8"}};
            if (idToken && !idToken->empty()) {
                headers.emplace_back("authorization", "Bearer " + *idToken);
            }
            return send(url, headers, body, limit);
        })
        .then([](const LinuxCallableResponse& response) { return decodeCallableResponse(response); });
}

FirebaseFunctionsLinux::FirebaseFunctionsLinux(Scheduler& scheduler, CallableApp app, std::string region, Send send,
                                               IdToken idToken)
    : scheduler_(scheduler),
      app_(std::move(app)),
      region_(std::move(region)),
      send_(std::move(send)),
      idToken_(std::move(idToken)) {}

HttpsCallableLinux FirebaseFunctionsLinux::httpsCallable(std::string name,
                                                         std::optional<HttpsCallableOptions> options) const {
    return HttpsCallableLinux(*this, std::move(name), options.value_or(HttpsCallableOptions{}));
}

Future<json> FirebaseFunctionsLinux::call(const std::string& name, const json& data) {
    return httpsCallable(name).call(data);
}

FirebaseFunctionsLinux::Send FirebaseFunctionsLinux::sendOver(HttpClientFactory clients, Scheduler& scheduler) {
    return [clients = std::move(clients), &scheduler](const std::string& endpoint, const HttpHeaders& headers,
                                                      const json& body,
                                                      Scheduler::Duration timeLimit) -> Future<LinuxCallableResponse> {
        HttpPostRequest request{endpoint, headers, body.dump(), timeLimit, kMaxCallableResponseBytes};
        // Shared so that the continuation can drop it the moment the exchange ended.
        auto client = std::make_shared<std::unique_ptr<HttpClient>>(clients());
        if (!*client) {
            return makeFailedFuture<LinuxCallableResponse>(scheduler, std::logic_error("no HTTP client"));
        }
        Future<HttpResponse> exchange =
            (*client)->post(std::move(request)).timeoutOrFail(kWaitsPerExchange * timeLimit);
        exchange.onComplete([client](const auto&) { client->reset(); });
        return exchange
            .then([](const HttpResponse& response) {
                if (!text::isValidUtf8(response.body)) {
                    throw net::HttpException("the response body is not valid UTF-8");
                }
                return LinuxCallableResponse{response.statusCode, response.body};
            })
            .recover([](std::exception_ptr failure) -> LinuxCallableResponse { rethrowAsCallableFailure(failure); });
    };
}

}  // namespace quorvel::callable
