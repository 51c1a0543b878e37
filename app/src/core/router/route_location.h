#pragma once

// Location texts as the router reads and writes them: a small URI reader (scheme, authority,
// path, query, fragment), query parameters and path normalisation. The percent-encodings
// themselves live in text/uri_encoding.h and are named here for the router's callers.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/uri_encoding.h"

namespace quorvel::router {

// Longest location text the router accepts, in bytes; longer ones are unparsable.
inline constexpr std::size_t kMaxLocationBytes = 16 * 1024;

struct ParsedLocation {
    std::optional<std::string> scheme;     // as written, without ":"
    std::optional<std::string> authority;  // after "//", when the text has one
    std::string path;                      // as written, percent-encoding kept
    std::optional<std::string> query;      // without "?"; present but empty for "a?"
    std::optional<std::string> fragment;   // without "#"

    // The location text again: scheme, "//" authority, path, "?" query, "#" fragment.
    std::string toString() const;
    bool operator==(const ParsedLocation&) const = default;
};

// Splits a location text. None (unparsable) when it is longer than kMaxLocationBytes, is not
// valid UTF-8, holds a control character (U+0000 to U+001F, U+007F), holds a "%" that is not
// followed by two hex digits, or has an authority with a non-numeric port or an unclosed "[".
std::optional<ParsedLocation> parseLocation(std::string_view text);

// The percent-encodings of locations, from text/uri_encoding.h.
using text::encodeQuery;
using text::encodeQueryComponent;
using text::encodeUriComponent;
using text::percentDecode;

// The parameters of a query text, decoded (text::splitQueryPairs: form decoding, pairs separated
// by "&", a pair without "=" has the empty value, empty pairs are skipped).
struct QueryParameters {
    std::vector<std::pair<std::string, std::string>> ordered;  // every pair in order
    std::map<std::string, std::string> last;                   // a repeated key keeps its last value
    std::map<std::string, std::vector<std::string>> all;       // every value of a key, in order
};

// None when a key or value does not decode.
std::optional<QueryParameters> parseQuery(std::string_view query);

// A path as a URI writes it: characters outside the path character set (blanks, quotes, "<",
// "\\", non-ASCII, ...) percent-encoded; existing escapes, letters, digits, "/", ":", "@" and the
// sub-delimiters kept. Applying it twice changes nothing.
std::string normalizePathEncoding(std::string_view path);

}  // namespace quorvel::router
