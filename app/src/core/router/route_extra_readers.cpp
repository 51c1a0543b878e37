#include "core/router/route_extra_readers.h"

#include <cmath>
#include <limits>

namespace quorvel::router {

const nlohmann::json& extraMap(const nlohmann::json& value) {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    return value.is_object() ? value : kEmpty;
}

const nlohmann::json& extraMap(const RouteExtra& extra) {
    return extraMap(extra.plainValue());
}

std::optional<std::string> extraText(const nlohmann::json& map, std::string_view key) {
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<bool> extraBool(const nlohmann::json& map, std::string_view key) {
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto found = map.find(key);
    if (found == map.end() || !found->is_boolean()) {
        return std::nullopt;
    }
    return found->get<bool>();
}

std::vector<std::string> stringListFromExtra(const nlohmann::json& value) {
    std::vector<std::string> texts;
    if (!value.is_array()) {
        return texts;
    }
    for (const auto& element : value) {
        if (element.is_string()) {
            texts.push_back(element.get<std::string>());
        }
    }
    return texts;
}

std::optional<std::int64_t> routeExtraInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double real = std::trunc(value.get<double>());
        // 2^63 is the first real past the range; its negative is the last one inside.
        constexpr double kLimit = 9223372036854775808.0;
        if (!std::isfinite(real) || real >= kLimit || real < -kLimit) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(real);
    }
    return std::nullopt;
}

std::optional<ByteBuffer> routeExtraBytes(const nlohmann::json& value) {
    if (value.is_binary()) {
        const auto& binary = value.get_binary();
        return ByteBuffer(binary.begin(), binary.end());
    }
    if (!value.is_array()) {
        return std::nullopt;
    }
    ByteBuffer bytes;
    bytes.reserve(value.size());
    for (const auto& element : value) {
        if (element.is_number_unsigned()) {
            const auto byte = element.get<std::uint64_t>();
            if (byte > 255) {
                return std::nullopt;
            }
            bytes.push_back(static_cast<std::uint8_t>(byte));
        } else if (element.is_number_integer()) {
            const auto byte = element.get<std::int64_t>();
            if (byte < 0 || byte > 255) {
                return std::nullopt;
            }
            bytes.push_back(static_cast<std::uint8_t>(byte));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::vector<std::pair<std::string, ByteBuffer>> routeExtraByteMap(const nlohmann::json& value) {
    std::vector<std::pair<std::string, ByteBuffer>> entries;
    if (!value.is_object()) {
        return entries;
    }
    for (const auto& [key, element] : value.items()) {
        if (auto bytes = routeExtraBytes(element)) {
            entries.emplace_back(key, std::move(*bytes));
        }
    }
    return entries;
}

std::optional<ViewerSource> focusedFileFrom(const RouteState& state) {
    const nlohmann::json& value = state.extra.plainValue();
    if (!value.is_object()) {
        return std::nullopt;
    }
    auto path = extraText(value, "path");
    if (!path) {
        return std::nullopt;
    }
    ViewerSourceInputs inputs;
    inputs.path = std::move(path);
    inputs.name = extraText(value, "name");
    inputs.mimeType = extraText(value, "mimeType");
    return ViewerSourceResolver::resolve(inputs);
}

std::optional<RedlineSource> redlineSideFromExtra(const nlohmann::json& extraMap, std::string_view textKey,
                                                  std::string_view labelKey, std::string_view defaultLabel) {
    auto text = extraText(extraMap, textKey);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    RedlineSource side;
    side.label = extraText(extraMap, labelKey).value_or(std::string(defaultLabel));
    side.text = std::move(*text);
    return side;
}

}  // namespace quorvel::router
