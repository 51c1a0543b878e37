#include "cloud_local/functions/local_callables.h"

#include <exception>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

namespace {

using nlohmann::json;

cloud::CallableFailure failure(std::string_view code, std::string_view message) {
    return cloud::CallableFailure(std::string(code), std::string(message));
}

// A value after a trip over the wire: printed as JSON text and parsed back. Throws
// nlohmann::json::exception for what JSON text cannot carry (text that is not UTF-8).
json overTheWire(const json& value) {
    return json::parse(value.dump());
}

}  // namespace

struct LocalCallables::Shared {
    const CallableRegistry& registry;
    const IdTokenVerifier& verifier;
    TokenSource tokenSource;
    Reachability& reachability;
    Scheduler& scheduler;
    const WallClock& clock;
};

// One call under way: its promise, the timer of its time limit and what it sends.
struct LocalCallables::PendingCall {
    PendingCall(Scheduler& scheduler, std::string callName) : promise(scheduler), name(std::move(callName)) {}

    Promise<json> promise;
    Scheduler::TimerId timer = 0;
    std::string name;
    json data;

    void finish(Scheduler& scheduler, Outcome<json> outcome) {
        if (promise.tryComplete(std::move(outcome))) {
            scheduler.cancel(timer);
        }
    }
    void fail(Scheduler& scheduler, const cloud::CallableFailure& error) {
        finish(scheduler, Outcome<json>(Err(std::make_exception_ptr(error))));
    }
    bool done() const { return promise.isCompleted(); }
};

LocalCallables::LocalCallables(const CallableRegistry& registry, const IdTokenVerifier& verifier,
                               TokenSource tokenSource, Reachability& reachability, Scheduler& scheduler,
                               const WallClock& clock)
    : shared_(std::make_shared<Shared>(
          Shared{registry, verifier, std::move(tokenSource), reachability, scheduler, clock})) {}

LocalCallables::~LocalCallables() = default;

Future<json> LocalCallables::call(const std::string& name, const json& data, Scheduler::Duration timeout) {
    Scheduler& scheduler = shared_->scheduler;
    auto pending = std::make_shared<PendingCall>(scheduler, name);
    Future<json> result = pending->promise.future();
    try {
        pending->data = overTheWire(data);
    } catch (const json::exception&) {
        scheduler.post([pending, &scheduler] {
            pending->fail(scheduler, failure(cloud::codes::kInvalidArgument, kCallableEncodingMessage));
        });
        return result;
    }
    // The time limit covers the whole call, the token included.
    pending->timer = scheduler.postDelayed(timeout, [pending] {
        pending->promise.tryComplete(Outcome<json>(
            Err(std::make_exception_ptr(failure(cloud::codes::kDeadlineExceeded, kCallableDeadlineMessage)))));
    });
    scheduler.post([shared = shared_, pending] { start(shared, pending); });
    return result;
}

void LocalCallables::start(const std::shared_ptr<Shared>& shared, const std::shared_ptr<PendingCall>& pending) {
    if (pending->done()) {
        return;
    }
    if (shared->reachability.unreachable()) {
        pending->fail(shared->scheduler, failure(cloud::codes::kUnavailable, kCallableUnavailableMessage));
        return;
    }
    Future<std::optional<std::string>> token;
    try {
        if (shared->tokenSource) {
            token = shared->tokenSource();
        }
    } catch (...) {
        token = Future<std::optional<std::string>>();
    }
    if (!token.valid()) {
        dispatch(shared, pending, std::nullopt);
        return;
    }
    token.onComplete([shared, pending](const Outcome<std::optional<std::string>>& outcome) {
        // As the hosted client, a token that cannot be had sends the call without one.
        dispatch(shared, pending, outcome.ok() ? outcome.value() : std::nullopt);
    });
}

void LocalCallables::dispatch(const std::shared_ptr<Shared>& shared, const std::shared_ptr<PendingCall>& pending,
                              const std::optional<std::string>& token) {
    Scheduler& scheduler = shared->scheduler;
    if (pending->done()) {
        return;
    }
    if (shared->reachability.unreachable()) {
        pending->fail(scheduler, failure(cloud::codes::kUnavailable, kCallableUnavailableMessage));
        return;
    }
    const CallableHandler* handler = shared->registry.find(pending->name);
    if (handler == nullptr) {
        pending->fail(scheduler, failure(cloud::codes::kNotFound, kCallableNotFoundMessage));
        return;
    }
    CallableRequest request;
    if (token) {
        request.auth = shared->verifier.verify(*token);
        if (!request.auth) {
            pending->fail(scheduler, failure(cloud::codes::kUnauthenticated, kCallableUnauthenticatedMessage));
            return;
        }
    }
    request.data = std::move(pending->data);
    request.time = shared->clock.now();

    const auto internal = failure(cloud::codes::kInternal, kCallableInternalMessage);
    Future<json> answer;
    try {
        answer = (*handler)(request);
    } catch (const cloud::CallableFailure& error) {
        answer = makeFailedFuture<json>(scheduler, error);
    } catch (...) {
        answer = Future<json>();
    }
    if (!answer.valid()) {
        pending->fail(scheduler, internal);
        return;
    }
    answer.onComplete([shared, pending, internal](const Outcome<json>& outcome) {
        Scheduler& s = shared->scheduler;
        if (pending->done()) {
            return;
        }
        // The answer is lost when the client went offline meanwhile.
        if (shared->reachability.unreachable()) {
            pending->fail(s, failure(cloud::codes::kUnavailable, kCallableUnavailableMessage));
            return;
        }
        try {
            if (outcome.ok()) {
                pending->finish(s, Outcome<json>(Ok<json>(overTheWire(outcome.value()))));
                return;
            }
            std::rethrow_exception(outcome.failure());
        } catch (const cloud::CallableFailure& error) {
            try {
                pending->fail(s, cloud::CallableFailure(error.code(), error.message(), overTheWire(error.details())));
            } catch (const json::exception&) {
                pending->fail(s, internal);
            }
        } catch (...) {
            // The function's own error stays on the server.
            pending->fail(s, internal);
        }
    });
}

}  // namespace quorvel::cloud_local
