#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::ai {

// A call to the AI gateway that failed, with the gateway's code and its own text.
// what() is "[ai-gateway/<code>] <message>".
class AiGatewayFailure : public std::runtime_error {
public:
    static constexpr std::string_view kUnavailable = "unavailable";
    static constexpr std::string_view kDeadlineExceeded = "deadline-exceeded";
    static constexpr std::string_view kPermissionDenied = "permission-denied";
    static constexpr std::string_view kInvalidArgument = "invalid-argument";
    static constexpr std::string_view kResourceExhausted = "resource-exhausted";
    static constexpr std::string_view kInternal = "internal";

    AiGatewayFailure(std::string code, std::string message);

    const std::string& code() const noexcept { return code_; }
    const std::string& message() const noexcept { return message_; }

private:
    std::string code_;
    std::string message_;
};

// `call` bounded by the caller's time-out: when it has not completed in time the result fails
// with AiGatewayFailure "deadline-exceeded"; its own failures pass unchanged.
template <class T>
Future<T> withAiDeadline(const Future<T>& call, Scheduler::Duration timeout) {
    return call.timeout(timeout, []() -> T {
        throw AiGatewayFailure(std::string(AiGatewayFailure::kDeadlineExceeded),
                               "The AI gateway did not answer in time");
    });
}

}  // namespace quorvel::ai
