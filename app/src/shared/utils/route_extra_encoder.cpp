#include "shared/utils/route_extra_encoder.h"

#include <string>
#include <utility>
#include <variant>

namespace quorvel {
nlohmann::ordered_json RouteExtraEncoder::convert(const RouteValue& value) { return encode(value, 0); }

nlohmann::ordered_json RouteExtraEncoder::encode(const RouteValue& value, int depth) {
    using Json = nlohmann::ordered_json;
    const auto& v = value.variant();
    // Scalars pass at any depth.
    if (std::holds_alternative<std::nullptr_t>(v)) {
        return nullptr;
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    if (depth > kMaxDepth) {
        return nullptr;
    }
    if (const auto* map = std::get_if<RouteMap>(&v)) {
        if (map->size() > kMaxContainerSize) {
            return nullptr;
        }
        Json out = Json::object();
        for (const auto& entry : *map) {
            const auto* key = std::get_if<std::string>(&entry.key.variant());
            if (key == nullptr) {
                continue;
            }
            Json encoded = encode(entry.value, depth + 1);
            if (!encoded.is_null()) {
                // A repeated key keeps its first place and its last value, as a map insert would.
                out[*key] = std::move(encoded);
            }
        }
        return out;
    }
    if (const auto* list = std::get_if<RouteList>(&v)) {
        if (list->size() > kMaxContainerSize) {
            return nullptr;
        }
        Json out = Json::array();
        for (const auto& item : *list) {
            Json encoded = encode(item, depth + 1);
            if (encoded.is_null() && !item.isNull()) {
                return nullptr;
            }
            out.push_back(std::move(encoded));
        }
        return out;
    }
    // Typed arrays and objects.
    return nullptr;
}

}  // namespace quorvel
