#pragma once

// The route extra codec: how the router keeps the extra objects of its pages in its restorable
// navigation state. The stored form is plain JSON (null, boolean, number, text, list, map);
// byte buffers and typed objects do not survive, and neither do values nested too deep or
// lists and maps that are too large.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/async/failure.h"
#include "core/async/result.h"
#include "core/router/route_types.h"

namespace quorvel::router {

// A list or map below this depth may be stored (the extra itself is at depth 0).
inline constexpr int kRouteExtraMaxDepth = 6;
// Elements of one stored list, entries of one stored map.
inline constexpr std::size_t kRouteExtraMaxEntries = 256;
// The stored text of one extra, in bytes; a larger text is refused when decoding.
inline constexpr std::size_t kRouteExtraMaxStoredBytes = 256 * 1024;

// The stored form of a plain value, or none when it cannot be stored:
// - null, booleans, numbers and texts are stored as they are, at any depth;
// - a byte buffer (JSON binary) is none; so is a list or map at depth kRouteExtraMaxDepth or more;
// - a list of at most kRouteExtraMaxEntries elements is stored element by element; one element
//   that is not null and is not storable makes the whole list none;
// - a map of at most kRouteExtraMaxEntries entries keeps the entries whose value is storable and
//   not null; the others are left out;
// - larger lists and maps are none.
std::optional<nlohmann::json> encodeRouteExtraValue(const nlohmann::json& value, int depth = 0);

// The stored form of an extra: none for no extra and for a typed object.
std::optional<nlohmann::json> encodeRouteExtra(const RouteExtra& extra);

// A stored form back into an extra: the plain value as it is (null gives no extra). Fails with
// code "route_extra_invalid" when the value is not a stored form (binary data, too deep, a list
// or map too large).
Result<RouteExtra> decodeRouteExtra(const nlohmann::json& stored);

// The stored form as text (compact JSON) and back. Decoding never throws: a text that is too
// large, is not JSON, nests deeper than the limit or is not a stored form fails with code
// "route_extra_invalid" and a message saying why.
std::string storeRouteExtraText(const nlohmann::json& stored);
Result<RouteExtra> decodeRouteExtraText(std::string_view text);

}  // namespace quorvel::router
