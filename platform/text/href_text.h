#pragma once

// How a link text is read before anything decides about it: the cleaning that browsers apply to
// an address, and the scheme the cleaned text names.

#include <string>
#include <string_view>

namespace quorvel::text {

// Removes every tab, carriage return and line feed, then the leading run and the trailing run
// of characters U+0000 to U+0020.
std::string cleanHref(std::string_view href);

// The scheme of the cleaned link, lower-cased: a letter, then letters, digits, "+", "." or "-",
// then ":". The empty text when the link has none.
std::string hrefScheme(std::string_view href);

}  // namespace quorvel::text
