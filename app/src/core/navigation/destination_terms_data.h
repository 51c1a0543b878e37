#pragma once

#include <string_view>

namespace quorvel::navigation::detail {

// The JSON text of one language's destination terms, embedded from terms/<code>.json at build
// time; empty for a language without data.
std::string_view embeddedTermsJson(std::string_view language);

}  // namespace quorvel::navigation::detail
