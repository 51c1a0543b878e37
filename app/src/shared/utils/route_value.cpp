#include "shared/utils/route_value.h"

namespace quorvel {

RouteValue RouteValue::fromJson(const nlohmann::ordered_json& json) {
    switch (json.type()) {
        case nlohmann::ordered_json::value_t::boolean:
            return RouteValue(json.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
            return RouteValue(json.get<std::int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned: {
            const auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(INT64_MAX)) {
                return RouteValue(static_cast<double>(value));
            }
            return RouteValue(static_cast<std::int64_t>(value));
        }
        case nlohmann::ordered_json::value_t::number_float:
            return RouteValue(json.get<double>());
        case nlohmann::ordered_json::value_t::string:
            return RouteValue(json.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            RouteList list;
            list.reserve(json.size());
            for (const auto& item : json) {
                list.push_back(fromJson(item));
            }
            return RouteValue(std::move(list));
        }
        case nlohmann::ordered_json::value_t::object: {
            RouteMap map;
            map.reserve(json.size());
            for (const auto& [key, value] : json.items()) {
                map.push_back(RouteMapEntry{RouteValue(key), fromJson(value)});
            }
            return RouteValue(std::move(map));
        }
        case nlohmann::ordered_json::value_t::binary: {
            const auto& binary = json.get_binary();
            return RouteValue(Bytes(binary.begin(), binary.end()));
        }
        case nlohmann::ordered_json::value_t::null:
        case nlohmann::ordered_json::value_t::discarded:
            break;
    }
    return RouteValue();
}

}  // namespace quorvel
