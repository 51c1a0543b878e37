#include "core/callable/firebase_functions_linux.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/net_errors.h"
#include "core/async/async_errors.h"
#include "core/async/manual_scheduler.h"
#include "core/callable/fake_http_client.h"

namespace quorvel::callable {
namespace {

using nlohmann::json;
using std::chrono::seconds;

class FirebaseFunctionsLinuxTest : public ::testing::Test {
protected:
    FirebaseFunctionsLinux functions(CallableApp app = CallableApp{"[DEFAULT]", "quorvel-prod"},
                                     std::string region = "europe-west1") {
        return FirebaseFunctionsLinux(
            scheduler, std::move(app), std::move(region), FirebaseFunctionsLinux::sendOver(http.factory(), scheduler),
            [this](const CallableApp&) { return makeReadyFuture(scheduler, idToken); });
    }

    // The failure a finished call failed with.
    static cloud::CallableFailure failureOf(const Future<json>& call) {
        try {
            call.value();
        } catch (const cloud::CallableFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the call did not fail with a CallableFailure";
        return cloud::CallableFailure("none");
    }

    ManualScheduler scheduler;
    FakeHttpClients http{scheduler};
    std::optional<std::string> idToken = "token-123";
};

TEST_F(FirebaseFunctionsLinuxTest, PostsTheDataToTheFunctionsEndpointWithTheToken) {
    FirebaseFunctionsLinux backend = functions();
    Future<json> call = backend.httpsCallable("aiGateway", HttpsCallableOptions{seconds(20)})
                            .call(json{{"prompt", "Sum up"}, {"n", 2}});
    scheduler.runUntilIdle();

    ASSERT_EQ(http.exchanges.size(), 1U);
    const HttpPostRequest& request = http.exchanges[0]->request;
    EXPECT_EQ(request.url, "https://europe-west1-quorvel-prod.cloudfunctions.net/aiGateway");
    EXPECT_EQ(request.headers, (HttpHeaders{{"content-type", "application/json; charset=utf-8"},
                                            {"authorization", "Bearer token-123"}}));
    EXPECT_EQ(json::parse(request.body), (json{{"data", {{"prompt", "Sum up"}, {"n", 2}}}}));
    EXPECT_EQ(request.timeLimit, seconds(20));
    EXPECT_EQ(request.maxResponseBytes, kMaxCallableResponseBytes);

    http.respond(0, 200, R"({"result": {"text": "ok"}})");
    scheduler.runUntilIdle();
    ASSERT_TRUE(call.hasValue());
    EXPECT_EQ(call.value(), (json{{"text", "ok"}}));
    EXPECT_FALSE(http.exchanges[0]->clientAlive);
}

TEST_F(FirebaseFunctionsLinuxTest, NoSignedInUserSendsNoAuthorization) {
    for (const std::optional<std::string>& token : {std::optional<std::string>(), std::optional<std::string>("")}) {
        idToken = token;
        FirebaseFunctionsLinux backend = functions();
        static_cast<void>(backend.call("recordAccountLanguage", json{{"language", "de"}}));
        scheduler.runUntilIdle();
        ASSERT_FALSE(http.exchanges.empty());
        EXPECT_EQ(http.exchanges.back()->request.headers,
                  (HttpHeaders{{"content-type", "application/json; charset=utf-8"}}));
        // The port's calls use the default time limit.
        EXPECT_EQ(http.exchanges.back()->request.timeLimit, seconds(60));
    }
}

TEST_F(FirebaseFunctionsLinuxTest, FunctionNameIsOneEncodedPath) {
    FirebaseFunctionsLinux backend = functions();
    static_cast<void>(backend.httpsCallable("tools/ocr run?x#y").call(nullptr));
    scheduler.runUntilIdle();
    ASSERT_EQ(http.exchanges.size(), 1U);
    EXPECT_EQ(http.exchanges[0]->request.url,
              "https://europe-west1-quorvel-prod.cloudfunctions.net/tools/ocr%20run%3Fx%23y");
}

TEST_F(FirebaseFunctionsLinuxTest, EndpointErrorsSendNothing) {
    struct Row {
        const char* name;
        std::string function;
        std::string projectId;
        std::string region;
        std::string code;
        std::string message;
    };
    const std::vector<Row> rows{
        {"no name", "", "quorvel-prod", "us-central1", "invalid-argument",
         "A callable function name or URL is required."},
        {"no project", "f", "", "us-central1", "failed-precondition",
         "FirebaseOptions.projectId is required for callable functions."},
        {"project that moves the host", "f", "evil.example/x", "us-central1", "failed-precondition",
         std::string(kInvalidHostMessage)},
        {"region that moves the host", "f", "quorvel-prod", "a@evil.example#", "failed-precondition",
         std::string(kInvalidHostMessage)},
        {"empty region", "f", "quorvel-prod", "", "failed-precondition", std::string(kInvalidHostMessage)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FirebaseFunctionsLinux backend = functions(CallableApp{"[DEFAULT]", row.projectId}, row.region);
        Future<json> call = backend.httpsCallable(row.function).call(1);
        scheduler.runUntilIdle();
        const cloud::CallableFailure failure = failureOf(call);
        EXPECT_EQ(failure.code(), row.code);
        EXPECT_EQ(failure.message(), row.message);
    }
    EXPECT_TRUE(http.exchanges.empty());
}

TEST_F(FirebaseFunctionsLinuxTest, ServerAnswersAreDecoded) {
    FirebaseFunctionsLinux backend = functions();
    Future<json> refused = backend.call("f", 1);
    Future<json> broken = backend.call("f", 2);
    scheduler.runUntilIdle();
    ASSERT_EQ(http.exchanges.size(), 2U);
    http.respond(0, 403, R"({"error": {"status": "PERMISSION_DENIED", "message": "no"}})");
    http.respond(1, 503, "");
    scheduler.runUntilIdle();

    EXPECT_EQ(failureOf(refused).code(), "permission-denied");
    EXPECT_EQ(failureOf(refused).message(), "no");
    EXPECT_EQ(failureOf(broken).code(), "internal");
    EXPECT_EQ(failureOf(broken).message(), "The callable function returned an invalid response.");
    EXPECT_FALSE(http.exchanges[0]->clientAlive);
    EXPECT_FALSE(http.exchanges[1]->clientAlive);
}

TEST_F(FirebaseFunctionsLinuxTest, TransportFailuresBecomeCallableErrors) {
    struct Row {
        const char* name;
        std::exception_ptr error;
        std::string code;
        std::string message;
        std::string details;
    };
    const std::vector<Row> rows{
        {"time-out", std::make_exception_ptr(TimeoutException(seconds(60))), "deadline-exceeded",
         "The callable function did not respond before the timeout.", "timed out after 60000 ms"},
        {"socket", std::make_exception_ptr(net::SocketException("Connection refused", 111)), "unavailable",
         "The callable function could not be reached.", "SocketException: Connection refused (OS Error: errno = 111)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FirebaseFunctionsLinux backend = functions();
        Future<json> call = backend.call("f", 1);
        scheduler.runUntilIdle();
        http.fail(http.exchanges.size() - 1, row.error);
        scheduler.runUntilIdle();
        const cloud::CallableFailure failure = failureOf(call);
        EXPECT_EQ(failure.code(), row.code);
        EXPECT_EQ(failure.message(), row.message);
        EXPECT_EQ(failure.details(), json(row.details));
        EXPECT_FALSE(http.exchanges.back()->clientAlive);
    }
}

TEST_F(FirebaseFunctionsLinuxTest, OtherFailuresPassUnchanged) {
    FirebaseFunctionsLinux backend = functions();
    Future<json> tls = backend.call("f", 1);
    Future<json> malformed = backend.call("f", 2);
    scheduler.runUntilIdle();
    http.fail(0, std::make_exception_ptr(net::HandshakeException("certificate refused")));
    http.respond(1, 200, std::string("{\"data\": \"\xC3\x28\"}"));
    scheduler.runUntilIdle();
    EXPECT_THROW(tls.value(), net::HandshakeException);
    EXPECT_THROW(malformed.value(), net::HttpException);
}

TEST_F(FirebaseFunctionsLinuxTest, AClientThatNeverAnswersIsCutOffAfterThreeWaits) {
    FirebaseFunctionsLinux backend = functions();
    Future<json> call = backend.httpsCallable("f", HttpsCallableOptions{seconds(10)}).call(1);
    scheduler.advance(seconds(30) - std::chrono::milliseconds(1));
    EXPECT_FALSE(call.isReady());
    scheduler.advance(std::chrono::milliseconds(1));
    scheduler.runUntilIdle();
    EXPECT_EQ(failureOf(call).code(), "deadline-exceeded");
    EXPECT_FALSE(http.exchanges[0]->clientAlive);
}

TEST_F(FirebaseFunctionsLinuxTest, UnencodablePayloadFailsTheCall) {
    FirebaseFunctionsLinux backend = functions();
    Future<json> call = backend.call("f", json(std::string("\xFF")));
    scheduler.runUntilIdle();
    EXPECT_TRUE(call.hasFailed());
    EXPECT_TRUE(http.exchanges.empty());
}

}  // namespace
}  // namespace quorvel::callable
