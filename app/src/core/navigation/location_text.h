#pragma once

#include <string>
#include <string_view>

namespace quorvel::navigation {

// The path of a location: the text parsed as a URI reference, without scheme, authority, query
// and fragment, percent-encoding kept as written. A text that is not a valid URI reference (a
// "%" not followed by two hex digits, a port that is not a number) is the path as a whole.
std::string locationPath(std::string_view location);

}  // namespace quorvel::navigation
