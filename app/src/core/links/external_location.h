#pragma once

// How an incoming link's query travels into the app: carried over unchanged except that a
// request in "q" arrives as "draft", the parameter screens read their prepared text from.

#include <string>
#include <string_view>

#include "core/links/link_uri.h"

namespace quorvel::links {

// `path` alone when the link has no query parameters; otherwise `path`, "?" and the link's
// parameters in form encoding, with "q" removed and its value stored under "draft" (in the
// place of an existing "draft", else last).
std::string externalLocation(std::string_view path, const LinkUri& link);

}  // namespace quorvel::links
