#pragma once

// The link-safety rules of the markdown engine that the router's link guards share: how a link
// text is cleaned, its scheme, and whether it names a remote host.

#include <string>
#include <string_view>

namespace quorvel::router {

// Removes every tab, carriage return and line feed, then one leading and one trailing run of
// characters U+0000 to U+0020.
std::string cleanHref(std::string_view href);

// The scheme of the cleaned link, lower-cased: a letter, then letters, digits, "+", "." or "-",
// then ":". The empty text when the link has none.
std::string hrefScheme(std::string_view href);

// True when the cleaned link begins with two slashes or backslashes (in any mix), or is a
// "file:" link whose decoded rest begins with four or more of them, or with exactly two followed
// by a host (up to "/", "\", "?" or "#", lower-cased) that is neither empty nor "localhost". A
// "file:" rest that does not decode counts as remote.
bool namesRemoteHost(std::string_view href);

}  // namespace quorvel::router
