#pragma once

// The link-safety rule of the markdown engine that the router's link guards share: whether a
// link text names a remote host. Cleaning and scheme reading are in text/href_text.h.

#include <string_view>

namespace quorvel::router {

// True when the cleaned link (text::cleanHref) begins with two slashes or backslashes (in any
// mix), or is a "file:" link whose decoded rest (text::percentDecode) begins with four or more
// of them, or with exactly two followed by a host (up to "/", "\", "?" or "#", lower-cased)
// that is neither empty nor "localhost". A "file:" rest that does not decode counts as remote.
bool namesRemoteHost(std::string_view href);

}  // namespace quorvel::router
