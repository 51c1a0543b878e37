#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cloud/callable_port.h"
#include "cloud_local/core/id_token_verifier.h"
#include "cloud_local/core/reachability.h"
#include "cloud_local/functions/callable_registry.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// Messages of the failures the call path makes itself, worded as the hosted service and its
// client word them: the client's own failures carry their code as message, the server's its
// status name or sentence.
inline constexpr std::string_view kCallableUnavailableMessage = "unavailable";
inline constexpr std::string_view kCallableDeadlineMessage = "deadline-exceeded";
inline constexpr std::string_view kCallableNotFoundMessage = "NOT_FOUND";
inline constexpr std::string_view kCallableUnauthenticatedMessage = "Unauthenticated";
inline constexpr std::string_view kCallableInternalMessage = "INTERNAL";
inline constexpr std::string_view kCallableEncodingMessage = "Data cannot be encoded in JSON.";

// One client's callable functions: calls the server's registry as the client's signed-in
// user, as the hosted service does over the network.
//
// A call fails with cloud::CallableFailure: "unavailable" while the client is unreachable (when
// it starts or when its answer would arrive), "not-found" for an unknown name,
// "unauthenticated" for a token that does not verify, "deadline-exceeded" once `timeout` has
// passed (the function is not stopped), "internal" with the message "INTERNAL" when the
// function fails with anything but a CallableFailure, and the function's own CallableFailure
// otherwise. Data, answers and failure details cross as JSON text and are parsed again on the
// other side, so only plain JSON values pass. A failure to get the token (or none) sends the
// call without one. Futures always complete through the scheduler.
class LocalCallables final : public cloud::CallablePort {
public:
    // The client's current ID token, or nothing when signed out.
    using TokenSource = std::function<Future<std::optional<std::string>>()>;

    // Everything given must outlive the calls still under way.
    LocalCallables(const CallableRegistry& registry, const IdTokenVerifier& verifier, TokenSource tokenSource,
                   Reachability& reachability, Scheduler& scheduler, const WallClock& clock);
    ~LocalCallables() override;
    LocalCallables(const LocalCallables&) = delete;
    LocalCallables& operator=(const LocalCallables&) = delete;

    Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data,
                                Scheduler::Duration timeout = cloud::kDefaultCallTimeout) override;

private:
    struct Shared;
    struct PendingCall;

    static void start(const std::shared_ptr<Shared>& shared, const std::shared_ptr<PendingCall>& pending);
    static void dispatch(const std::shared_ptr<Shared>& shared, const std::shared_ptr<PendingCall>& pending,
                         const std::optional<std::string>& token);

    std::shared_ptr<Shared> shared_;
};

}  // namespace quorvel::cloud_local
