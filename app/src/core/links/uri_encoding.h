#pragma once

// Percent-encoding as links use it: decoding of components, the component and query encodings
// the app writes, and the query parameter reading of incoming links.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::links {

// Percent-decodes; with plusAsSpace (query components) "+" is a blank. Total: a "%" that is not
// followed by two hex digits stays as written, and bytes that do not form UTF-8 become U+FFFD.
std::string percentDecode(std::string_view text, bool plusAsSpace = false);

// One URI component: everything but letters, digits and - _ . ! ~ * ' ( ) is percent-encoded
// (UTF-8 bytes), so a blank becomes %20 and "/" %2F.
std::string encodeUriComponent(std::string_view text);

// One path segment: like a component, but the characters a segment may hold as they are
// ($ & + , ; = : @) stay as well.
std::string encodePathSegment(std::string_view text);

// One query key or value in form encoding: everything but letters, digits and - . _ ~ is
// percent-encoded, and a blank becomes "+".
std::string encodeQueryComponent(std::string_view text);

// Query parameters, decoded, in the order of each key's first appearance; a repeated key keeps
// its last value. Pairs are separated by "&"; a pair without "=" has the empty value; empty
// pairs and pairs with an empty key are skipped.
using QueryParameterList = std::vector<std::pair<std::string, std::string>>;
QueryParameterList splitQuery(std::string_view query);

// "k=v&k2=v2" in form encoding; the empty text for no pairs.
std::string encodeQuery(const QueryParameterList& parameters);

// The value of `key` in a parameter list, if present.
std::optional<std::string> findParameter(const QueryParameterList& parameters, std::string_view key);

}  // namespace quorvel::links
