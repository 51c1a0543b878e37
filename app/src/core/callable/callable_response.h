#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::callable {

// What one HTTP exchange of a callable call brought back.
struct LinuxCallableResponse {
    int statusCode = 0;
    // UTF-8 text.
    std::string body;
};

// Deepest nesting of arrays and objects accepted in a response; deeper text counts as
// invalid JSON, so that nothing later walks it recursively.
inline constexpr std::size_t kMaxCallableResponseNesting = 128;

inline constexpr std::string_view kInvalidJsonMessage = "The callable function returned invalid JSON.";
inline constexpr std::string_view kInvalidResponseMessage = "The callable function returned an invalid response.";
inline constexpr std::string_view kDefaultFailureMessage = "Callable function failed.";

// The result of a callable call from its response: the value of "data", else of "result", of
// the decoded object (null for nothing). Throws cloud::CallableFailure:
// - for an "error" object: code = normalizeCallableCode of its "status", its "message" (as
//   text) or "Callable function failed.", details = its "details";
// - for a body that is not JSON: "internal", kInvalidJsonMessage, details = the parser's
//   message;
// - for anything else (an empty body included): kInvalidResponseMessage with "internal" when
//   the status is 500 or more, else "unknown", details = the decoded value.
// The status code is not looked at when the body holds a result.
nlohmann::json decodeCallableResponse(const LinuxCallableResponse& response);

// The error code of a server status text: "unknown" for none or an empty one, otherwise lower
// case with "_" replaced by "-" ("NOT_FOUND" -> "not-found").
std::string normalizeCallableCode(std::optional<std::string_view> status);

}  // namespace quorvel::callable
