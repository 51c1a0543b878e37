#include "cloud_local/functions/local_callables.h"

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::cloud_local {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

class FakeVerifier final : public IdTokenVerifier {
public:
    std::optional<RequestAuth> verify(std::string_view token) const override {
        const auto found = tokens.find(std::string(token));
        return found == tokens.end() ? std::nullopt : std::optional<RequestAuth>(found->second);
    }
    std::map<std::string, RequestAuth> tokens;
};

class FixedWallClock final : public WallClock {
public:
    TimePoint now() const override { return time; }
    TimePoint time{std::chrono::hours(480'000)};
};

class LocalCallablesTest : public ::testing::Test {
protected:
    LocalCallablesTest() {
        verifier.tokens["good"] = RequestAuth{"alice", "alice@example.com", true, "password"};
        registry.add("echo", [this](const CallableRequest& request) {
            ++handlerCalls;
            seen = request;
            return makeReadyFuture(scheduler, json{{"echo", request.data}});
        });
    }

    Future<json> call(const std::string& name, const json& data = json::object(),
                      Scheduler::Duration timeout = cloud::kDefaultCallTimeout) {
        return callables.call(name, data, timeout);
    }

    // The failure of a completed call.
    static cloud::CallableFailure failureOf(const Future<json>& future) {
        EXPECT_TRUE(future.hasFailed());
        try {
            future.value();
        } catch (const cloud::CallableFailure& failure) {
            return failure;
        } catch (const std::exception& other) {
            ADD_FAILURE() << "not a callable failure: " << other.what();
        }
        return cloud::CallableFailure("none");
    }

    static void expectFailure(const Future<json>& future, const std::string& code, const std::string& message) {
        const cloud::CallableFailure failure = failureOf(future);
        EXPECT_EQ(failure.service(), cloud::kFunctionsService);
        EXPECT_EQ(failure.code(), code);
        EXPECT_EQ(failure.message(), message);
    }

    ManualScheduler scheduler;
    FakeVerifier verifier;
    FixedWallClock clock;
    Reachability reachability;
    CallableRegistry registry;
    std::optional<std::string> token = "good";
    int tokenRequests = 0;
    int handlerCalls = 0;
    std::optional<CallableRequest> seen;
    LocalCallables callables{registry, verifier,
                             [this] {
                                 ++tokenRequests;
                                 return makeReadyFuture(scheduler, token);
                             },
                             reachability, scheduler, clock};
};

TEST_F(LocalCallablesTest, CallsTheFunctionAsTheSignedInUser) {
    const Future<json> result = call("echo", json{{"documentIds", json::array({"d1", "d2"})}, {"n", 3}});
    EXPECT_FALSE(result.isReady()) << "completes through the scheduler only";
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), (json{{"echo", {{"documentIds", {"d1", "d2"}}, {"n", 3}}}}));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->auth, verifier.tokens["good"]);
    EXPECT_EQ(seen->time, clock.time);
}

TEST_F(LocalCallablesTest, WithoutATokenTheFunctionSeesNoCaller) {
    token.reset();
    const Future<json> result = call("echo", nullptr);
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->auth);
    EXPECT_TRUE(seen->data.is_null());
}

TEST_F(LocalCallablesTest, ATokenThatCannotBeHadSendsTheCallWithoutOne) {
    const LocalCallables::TokenSource failingToken = [this] {
        return makeFailedFuture<std::optional<std::string>>(scheduler, std::runtime_error("no token"));
    };
    LocalCallables failing(registry, verifier, failingToken, reachability, scheduler, clock);
    const Future<json> result = failing.call("echo", json::object());
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    EXPECT_FALSE(seen->auth);
}

TEST_F(LocalCallablesTest, ATokenSourceThatThrowsOrIsMissingSendsNoToken) {
    const LocalCallables::TokenSource throwing = []() -> Future<std::optional<std::string>> {
        throw std::runtime_error("no auth");
    };
    for (const LocalCallables::TokenSource& source : {throwing, LocalCallables::TokenSource()}) {
        seen.reset();
        LocalCallables port(registry, verifier, source, reachability, scheduler, clock);
        const Future<json> result = port.call("echo", json::object());
        scheduler.runUntilIdle();
        ASSERT_TRUE(result.hasValue());
        ASSERT_TRUE(seen);
        EXPECT_FALSE(seen->auth);
    }
}

TEST_F(LocalCallablesTest, OnlyJsonCrossesTheWire) {
    const Future<json> result = call("echo", json{{"nan", std::nan("")}, {"big", 9'007'199'254'740'993LL}});
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    EXPECT_TRUE(seen->data["nan"].is_null());
    EXPECT_EQ(seen->data["big"], 9'007'199'254'740'993LL);

    const Future<json> notText = call("echo", json{{"x", std::string("\xff\xfe")}});
    scheduler.runUntilIdle();
    expectFailure(notText, "invalid-argument", std::string(kCallableEncodingMessage));
    EXPECT_EQ(handlerCalls, 1);
}

TEST_F(LocalCallablesTest, FailuresOfTheCallPath) {
    struct Case {
        std::string name;
        std::string function;
        std::optional<std::string> token;
        bool unreachable;
        std::string code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unknown function", "nope", "good", false, "not-found", "NOT_FOUND"},
        {"unknown function, bad token", "nope", "forged", false, "not-found", "NOT_FOUND"},
        {"token that does not verify", "echo", "forged", false, "unauthenticated", "Unauthenticated"},
        {"unreachable", "echo", "good", true, "unavailable", "unavailable"},
        {"unreachable, unknown function", "nope", "good", true, "unavailable", "unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        token = c.token;
        reachability.setUnreachable(c.unreachable);
        const Future<json> result = call(c.function);
        scheduler.runUntilIdle();
        expectFailure(result, c.code, c.message);
        EXPECT_EQ(handlerCalls, 0);
    }
}

TEST_F(LocalCallablesTest, TheTimeLimitEndsTheCall) {
    auto pendingAnswer = std::make_shared<Promise<json>>(scheduler);
    registry.add("slow", [pendingAnswer](const CallableRequest&) { return pendingAnswer->future(); });
    const Future<json> result = call("slow", json::object(), 30s);
    scheduler.advance(30s - 1us);
    EXPECT_FALSE(result.isReady());
    scheduler.advance(1us);
    expectFailure(result, "deadline-exceeded", "deadline-exceeded");
    // A late answer changes nothing.
    pendingAnswer->setValue(json{{"late", true}});
    scheduler.runUntilIdle();
    EXPECT_TRUE(result.hasFailed());
}

TEST_F(LocalCallablesTest, TheDefaultTimeLimitIsSixtySeconds) {
    auto pendingAnswer = std::make_shared<Promise<json>>(scheduler);
    registry.add("slow", [pendingAnswer](const CallableRequest&) { return pendingAnswer->future(); });
    const Future<json> result = callables.call("slow", json::object());
    scheduler.advance(60s - 1us);
    EXPECT_FALSE(result.isReady());
    scheduler.advance(1us);
    expectFailure(result, "deadline-exceeded", "deadline-exceeded");
}

TEST_F(LocalCallablesTest, TheTimeLimitCoversTheToken) {
    Promise<std::optional<std::string>> slowToken(scheduler);
    LocalCallables waiting(registry, verifier, [&slowToken] { return slowToken.future(); }, reachability, scheduler,
                           clock);
    const Future<json> result = waiting.call("echo", json::object(), 5s);
    scheduler.advance(5s);
    expectFailure(result, "deadline-exceeded", "deadline-exceeded");
    slowToken.setValue(std::string("good"));
    scheduler.runUntilIdle();
    EXPECT_EQ(handlerCalls, 0) << "a call that timed out is not sent";
}

TEST_F(LocalCallablesTest, AnAnswerIsLostWhenTheClientGoesOffline) {
    auto pendingAnswer = std::make_shared<Promise<json>>(scheduler);
    registry.add("slow", [pendingAnswer](const CallableRequest&) { return pendingAnswer->future(); });
    const Future<json> result = call("slow");
    scheduler.runUntilIdle();
    reachability.setUnreachable(true);
    pendingAnswer->setValue(json{{"ok", true}});
    scheduler.runUntilIdle();
    expectFailure(result, "unavailable", "unavailable");
}

TEST_F(LocalCallablesTest, TheFunctionsOwnFailurePassesUnchanged) {
    registry.add("refuse", [this](const CallableRequest&) {
        return makeFailedFuture<json>(
            scheduler, cloud::CallableFailure("failed-precondition", "Move it to the Trash first",
                                              json{{"reason", "not_in_trash"}, {"nan", std::nan("")}}));
    });
    registry.add("refuseAtOnce", [](const CallableRequest&) -> Future<json> {
        throw cloud::CallableFailure("permission-denied", std::nullopt, json{{"reason", "organization_access"}});
    });
    const Future<json> refused = call("refuse");
    const Future<json> refusedAtOnce = call("refuseAtOnce");
    scheduler.runUntilIdle();
    const cloud::CallableFailure failure = failureOf(refused);
    EXPECT_EQ(failure.code(), "failed-precondition");
    EXPECT_EQ(failure.message(), "Move it to the Trash first");
    EXPECT_EQ(failure.details(), (json{{"reason", "not_in_trash"}, {"nan", nullptr}}));
    const cloud::CallableFailure atOnce = failureOf(refusedAtOnce);
    EXPECT_EQ(atOnce.code(), "permission-denied");
    EXPECT_FALSE(atOnce.message());
    EXPECT_EQ(atOnce.details(), (json{{"reason", "organization_access"}}));
}

TEST_F(LocalCallablesTest, OtherFailuresAreInternalWithoutTheirText) {
    registry.add("throws", [](const CallableRequest&) -> Future<json> { throw std::runtime_error("secret path"); });
    registry.add("fails", [this](const CallableRequest&) {
        return makeFailedFuture<json>(scheduler, cloud::DatabaseFailure("aborted", "secret"));
    });
    registry.add("invalid", [](const CallableRequest&) { return Future<json>(); });
    registry.add("badAnswer",
                 [this](const CallableRequest&) { return makeReadyFuture(scheduler, json(std::string("\xc3"))); });
    registry.add("badDetails", [this](const CallableRequest&) {
        return makeFailedFuture<json>(scheduler, cloud::CallableFailure("aborted", "m", json(std::string("\xc3"))));
    });
    for (const std::string name : {"throws", "fails", "invalid", "badAnswer", "badDetails"}) {
        const Future<json> result = call(name);
        scheduler.runUntilIdle();
        SCOPED_TRACE(name);
        expectFailure(result, "internal", "INTERNAL");
        EXPECT_TRUE(failureOf(result).details().is_null());
    }
}

TEST_F(LocalCallablesTest, CallsOutliveThePort) {
    auto port = std::make_unique<LocalCallables>(
        registry, verifier, [this] { return makeReadyFuture(scheduler, token); }, reachability, scheduler, clock);
    const Future<json> result = port->call("echo", json::object());
    port.reset();
    scheduler.runUntilIdle();
    EXPECT_TRUE(result.hasValue());
}

TEST(CallableRegistryTest, NamesAreUnique) {
    CallableRegistry registry;
    const CallableHandler handler = [](const CallableRequest&) -> Future<json> { return {}; };
    registry.add("a", handler);
    EXPECT_THROW(registry.add("a", handler), std::logic_error);
    EXPECT_THROW(registry.add("", handler), std::invalid_argument);
    EXPECT_THROW(registry.add("b", nullptr), std::invalid_argument);
    EXPECT_NE(registry.find("a"), nullptr);
    EXPECT_EQ(registry.find("A"), nullptr);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace quorvel::cloud_local
