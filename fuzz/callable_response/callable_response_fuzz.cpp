// Arbitrary bytes as the answer of a callable function: the first two bytes pick the HTTP
// status, the rest is the body. The answer goes through the whole call (body check, decoding)
// over an HTTP client that answers at once. None may crash, and:
// - a call either gives a value that prints as JSON and parses back to itself, or fails with
//   a callable error of the functions service whose code is non-empty, lower case and has no
//   "_" (a body that is not UTF-8 fails as an HTTP error instead);
// - decoding on its own agrees with the call.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "cloud/backend_failure.h"
#include "cloud/net_errors.h"
#include "core/async/manual_scheduler.h"
#include "core/callable/callable_response.h"
#include "core/callable/firebase_functions_linux.h"
#include "core/callable/http_client.h"

namespace {

using namespace quorvel;
using namespace quorvel::callable;
using nlohmann::json;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class CannedClient final : public HttpClient {
public:
    CannedClient(Scheduler& scheduler, HttpResponse response) : scheduler_(scheduler), response_(std::move(response)) {}
    Future<HttpResponse> post(HttpPostRequest) override { return makeReadyFuture(scheduler_, response_); }

private:
    Scheduler& scheduler_;
    HttpResponse response_;
};

void checkCode(const std::string& code) {
    check(!code.empty());
    for (const char c : code) {
        check(c != '_' && !(c >= 'A' && c <= 'Z'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int status = (data[0] << 8 | data[1]) % 600;
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

    ManualScheduler scheduler;
    const HttpResponse canned{status, body};
    FirebaseFunctionsLinux functions(
        scheduler, CallableApp{"[DEFAULT]", "fuzz-project"}, std::string(kDefaultCallableRegion),
        FirebaseFunctionsLinux::sendOver(
            [&scheduler, canned] { return std::make_unique<CannedClient>(scheduler, canned); }, scheduler),
        [&scheduler](const CallableApp&) { return makeReadyFuture(scheduler, std::optional<std::string>()); });
    Future<json> call = functions.call("fuzz", json{{"n", 1}});
    scheduler.runAll();
    check(call.isReady());

    std::optional<json> decoded;
    std::optional<std::string> decodeCode;
    try {
        decoded = decodeCallableResponse({status, body});
    } catch (const cloud::CallableFailure& failure) {
        decodeCode = failure.code();
    }

    try {
        const json value = call.value();
        check(decoded.has_value() && *decoded == value);
        const std::string printed = value.dump();
        check(json::parse(printed) == value);
    } catch (const cloud::CallableFailure& failure) {
        check(failure.service() == "firebase_functions");
        checkCode(failure.code());
        check(decodeCode == failure.code());
    } catch (const net::HttpException&) {
        // A body that is not UTF-8.
    }
    return 0;
}
