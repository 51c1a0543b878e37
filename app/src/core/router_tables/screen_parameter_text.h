#pragma once

// How the route tables write a screen's inputs as texts (ScreenSpec::parameters). Every route
// lists the same parameter names in the same order on every build; an input that is absent is
// written as kNoValue, so an empty text stays distinguishable from no value.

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

// An optional input that is absent.
inline constexpr std::string_view kNoValue = "<none>";
// A typed extra object forwarded to the screen as it is (also in ScreenSpec::object).
inline constexpr std::string_view kExtraObjectValue = "extra:object";
// "extra:<key>": an entry of the extra map forwarded to the screen, which reads it itself.
inline constexpr std::string_view kExtraEntryPrefix = "extra:";
// "object:<Type>": a typed extra object of that type (also in ScreenSpec::object).
inline constexpr std::string_view kObjectPrefix = "object:";
// "bytes:<count>": a byte buffer of that many bytes.
inline constexpr std::string_view kBytesPrefix = "bytes:";

namespace parameter_text {

// The text, or kNoValue.
std::string text(const std::optional<std::string>& value);
// "true" / "false".
std::string flag(bool value);
std::string integer(std::int64_t value);
// The shortest text that reads back as the same number: 180 is "180", 30.5 is "30.5".
std::string real(double value);
// A JSON array of the texts, such as ["a","b"].
std::string textList(const std::vector<std::string>& values);
// "bytes:<count>", or kNoValue.
std::string bytes(const std::optional<ByteBuffer>& value);
// A JSON object from each key to "bytes:<count>", in order.
std::string byteMap(const std::vector<std::pair<std::string, ByteBuffer>>& entries);
// "extra:<key>" when the map has a non-null entry under the key, else kNoValue.
std::string entry(const nlohmann::json& extraMap, std::string_view key);
// kExtraObjectValue when the extra is a typed object, else kNoValue.
std::string object(const RouteExtra& extra);
// "object:<typeName>".
std::string typedObject(std::string_view typeName);
// A JSON value as compact text; texts that are not valid UTF-8 are repaired, never thrown on.
std::string json(const nlohmann::json& value);
// A JSON object of the source's values that are set (render mode always), or kNoValue.
std::string viewerSource(const std::optional<ViewerSource>& source);
nlohmann::ordered_json viewerSourceJson(const ViewerSource& source);

}  // namespace parameter_text
}  // namespace quorvel::router
