#include "core/router/route_extra_codec.h"

#include <cstddef>

#include "text/json_nesting.h"

namespace quorvel::router {
namespace {

constexpr const char* kInvalidCode = "route_extra_invalid";

Failure invalid(std::string message) {
    return Failure{kInvalidCode, "Route extra refused: " + std::move(message)};
}

bool isContainer(const nlohmann::json& value) {
    return value.is_array() || value.is_object();
}

// Why a value is not a stored form, or none when it is one.
std::optional<std::string> storedFormProblem(const nlohmann::json& value, int depth) {
    if (value.is_null() || value.is_boolean() || value.is_number() || value.is_string()) {
        return std::nullopt;
    }
    if (!isContainer(value)) {
        return std::string("it holds binary data");
    }
    if (depth >= kRouteExtraMaxDepth) {
        return "it nests deeper than " + std::to_string(kRouteExtraMaxDepth) + " levels";
    }
    if (value.size() > kRouteExtraMaxEntries) {
        return "a list or map holds more than " + std::to_string(kRouteExtraMaxEntries) + " entries";
    }
    for (const auto& element : value) {
        if (auto problem = storedFormProblem(element, depth + 1)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> encodeRouteExtraValue(const nlohmann::json& value, int depth) {
    if (value.is_null() || value.is_boolean() || value.is_number() || value.is_string()) {
        return value;
    }
    if (!isContainer(value) || depth >= kRouteExtraMaxDepth || value.size() > kRouteExtraMaxEntries) {
        return std::nullopt;
    }
    if (value.is_array()) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& element : value) {
            if (element.is_null()) {
                list.push_back(nullptr);
                continue;
            }
            auto encoded = encodeRouteExtraValue(element, depth + 1);
            if (!encoded) {
                return std::nullopt;
            }
            list.push_back(std::move(*encoded));
        }
        return list;
    }
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [key, element] : value.items()) {
        if (element.is_null()) {
            continue;
        }
        if (auto encoded = encodeRouteExtraValue(element, depth + 1)) {
            map[key] = std::move(*encoded);
        }
    }
    return map;
}

std::optional<nlohmann::json> encodeRouteExtra(const RouteExtra& extra) {
    if (extra.isNone() || extra.hasObject()) {
        return std::nullopt;
    }
    return encodeRouteExtraValue(extra.plainValue());
}

Result<RouteExtra> decodeRouteExtra(const nlohmann::json& stored) {
    if (stored.is_discarded()) {
        return Err(invalid("it is not a value"));
    }
    if (auto problem = storedFormProblem(stored, 0)) {
        return Err(invalid(std::move(*problem)));
    }
    if (stored.is_null()) {
        return Ok(RouteExtra{});
    }
    return Ok(RouteExtra::plain(stored));
}

std::string storeRouteExtraText(const nlohmann::json& stored) {
    return stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Result<RouteExtra> decodeRouteExtraText(std::string_view text) {
    if (text.size() > kRouteExtraMaxStoredBytes) {
        return Err(invalid("its stored text is larger than " + std::to_string(kRouteExtraMaxStoredBytes) + " bytes"));
    }
    if (!text::jsonNestingWithin(text, static_cast<std::size_t>(kRouteExtraMaxDepth))) {
        return Err(invalid("it nests deeper than " + std::to_string(kRouteExtraMaxDepth) + " levels"));
    }
    nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_discarded()) {
        return Err(invalid("its stored text is not JSON"));
    }
    return decodeRouteExtra(stored);
}

}  // namespace quorvel::router
