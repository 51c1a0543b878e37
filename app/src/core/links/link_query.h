#pragma once

// The query parameters of an incoming link, as the link handlers read them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::links {

// Query parameters, decoded without failing (text::percentDecodeLenient), in the order of each
// key's first appearance; a repeated key keeps its last value. Pairs are separated by "&"; a
// pair without "=" has the empty value; empty pairs and pairs with an empty key are skipped.
using QueryParameterList = std::vector<std::pair<std::string, std::string>>;
QueryParameterList splitQuery(std::string_view query);

// The value of `key` in a parameter list, if present.
std::optional<std::string> findParameter(const QueryParameterList& parameters, std::string_view key);

}  // namespace quorvel::links
