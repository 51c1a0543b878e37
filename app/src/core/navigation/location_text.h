#pragma once

#include <string>
#include <string_view>

namespace quorvel::navigation {

// The path of a location: the text parsed as a URI reference, without scheme, authority, query
// and fragment, percent-encoding kept as written. A text that is not a valid URI reference (a
// "%" not followed by two hex digits, a port that is not a number) is the path as a whole.
std::string locationPath(std::string_view location);

// Encodes a text for use as one URI component: every UTF-8 byte except the letters, digits and
// "-_.!~*'()" becomes %XX with upper-case hex digits.
std::string encodeUriComponent(std::string_view text);

}  // namespace quorvel::navigation
