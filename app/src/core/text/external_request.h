#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::text {

// Longest request, in user-perceived characters (grapheme clusters), that reaches the
// document agent from outside the app.
inline constexpr std::size_t kMaxExternalRequestCharacters = 500;

// Cleans a request from outside the app (a deep link, a prefilled prompt, a hand-off from
// the system assistant) before it is shown or acted on: drops control characters other
// than tab and line breaks, bidirectional marks, embeddings, overrides and isolates, the
// zero-width space and the byte order mark; turns every run of white space into one blank
// and trims; keeps at most kMaxExternalRequestCharacters grapheme clusters. None for no
// text or when nothing is left.
std::optional<std::string> cleanExternalRequest(std::optional<std::string_view> request);

}  // namespace quorvel::text
