#pragma once

#include <string>
#include <string_view>

#include "regex/regex.h"

namespace quorvel::regex {

// Rewrites an ECMAScript pattern (UTF-8) into PCRE2 syntax with the same meaning, for the
// constructs where the two differ (see Regex). Anything else is passed through, so PCRE2
// reports errors in its own words.
std::string translateEcmaPattern(std::string_view pattern, const RegexFlags& flags);

}  // namespace quorvel::regex
