#pragma once

// Tolerant readers of route input. An extra may have been restored from stored navigation
// state, so every reader accepts a value of any kind and yields none, an empty list or an empty
// map for the wrong kind; none of them throws.
//
// Plain extras are JSON values: maps are JSON objects (text keys), lists are arrays, and a byte
// buffer is a JSON binary value (nlohmann::json::binary).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/router/route_types.h"
#include "core/router/viewer_source.h"

namespace quorvel::router {

// The value itself when it is a map, else an empty map (a shared constant).
const nlohmann::json& extraMap(const nlohmann::json& value);
// The plain value of the extra read as a map; a typed object or no extra gives the empty map.
const nlohmann::json& extraMap(const RouteExtra& extra);

// The text under `key` of a map, or none when absent or not a text.
std::optional<std::string> extraText(const nlohmann::json& map, std::string_view key);
// The boolean under `key` of a map, or none when absent or not a boolean.
std::optional<bool> extraBool(const nlohmann::json& map, std::string_view key);

// The text elements of a list, in order, others skipped; empty when not a list.
std::vector<std::string> stringListFromExtra(const nlohmann::json& value);

// An integer as is; a finite real truncated toward zero; anything else (texts, NaN, infinities,
// reals outside the 64-bit range) none.
std::optional<std::int64_t> routeExtraInt(const nlohmann::json& value);

// A byte buffer as is; a list whose elements are all integers in 0..255 as bytes; else none.
std::optional<ByteBuffer> routeExtraBytes(const nlohmann::json& value);

// For each entry of a map whose value reads as bytes, in the map's order; empty when not a map.
std::vector<std::pair<std::string, ByteBuffer>> routeExtraByteMap(const nlohmann::json& value);

// A member of an enumeration given as (member, name) pairs: the typed object itself when the
// extra holds an E, or the first member whose name equals the text; else none.
template <class E>
std::optional<E> routeExtraEnum(const nlohmann::json& value, const std::vector<std::pair<E, std::string_view>>& members) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& [member, name] : members) {
        if (name == text) {
            return member;
        }
    }
    return std::nullopt;
}
template <class E>
std::optional<E> routeExtraEnum(const RouteExtra& extra, const std::vector<std::pair<E, std::string_view>>& members) {
    if (auto typed = extra.as<E>()) {
        return *typed;
    }
    return routeExtraEnum(extra.plainValue(), members);
}

// The file a route's extra names: none unless the extra is a map whose "path" is a text; else the
// viewer's resolver given that path and the map's "name" and "mimeType".
std::optional<ViewerSource> focusedFileFrom(const RouteState& state);

// One side of a redline comparison.
struct RedlineSource {
    std::string label;
    std::string text;
    bool operator==(const RedlineSource&) const = default;
};

// The side under `textKey` (none when absent, not a text or empty), labelled by `labelKey` or
// the default label.
std::optional<RedlineSource> redlineSideFromExtra(const nlohmann::json& extraMap, std::string_view textKey,
                                                  std::string_view labelKey, std::string_view defaultLabel);

}  // namespace quorvel::router
