#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Longest redacted line, in UTF-16 code units; longer results end in "…".
inline constexpr std::size_t kMaxRedactedLineUnits = 500;

// Removes what must not leave the device from one log line: JSON web tokens, authorisation
// credentials, well-known vendor keys, sensitive query parameters and key-value pairs,
// e-mail addresses, user information and paths of URLs, folder paths and long identifiers.
// The result has at most kMaxRedactedLineUnits UTF-16 code units. Pure; never fails (a step
// whose search gives up on its limits leaves the text as it was).
std::string redactLogLine(std::string_view line);

// A route or location with identifiers replaced by ":id" and without query or fragment:
// "/users/4821/files/ab12cd34ef?x=1" gives "/users/:id/files/:id". Pure; never fails.
std::string templateRoute(std::string_view route);

}  // namespace quorvel
