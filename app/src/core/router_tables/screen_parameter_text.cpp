#include "core/router_tables/screen_parameter_text.h"

#include <array>
#include <charconv>

namespace quorvel::router::parameter_text {
namespace {

template <typename Json>
std::string dumpText(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string text(const std::optional<std::string>& value) { return value ? *value : std::string(kNoValue); }

std::string flag(bool value) { return value ? "true" : "false"; }

std::string integer(std::int64_t value) { return std::to_string(value); }

std::string real(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string textList(const std::vector<std::string>& values) { return dumpText(nlohmann::json(values)); }

std::string bytes(const std::optional<ByteBuffer>& value) {
    if (!value) {
        return std::string(kNoValue);
    }
    return std::string(kBytesPrefix) + std::to_string(value->size());
}

std::string byteMap(const std::vector<std::pair<std::string, ByteBuffer>>& entries) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const auto& [key, buffer] : entries) {
        map[key] = bytes(buffer);
    }
    return dumpText(map);
}

std::string entry(const nlohmann::json& extraMap, std::string_view key) {
    if (extraMap.is_object()) {
        const auto found = extraMap.find(key);
        if (found != extraMap.end() && !found->is_null()) {
            return std::string(kExtraEntryPrefix) + std::string(key);
        }
    }
    return std::string(kNoValue);
}

std::string object(const RouteExtra& extra) {
    return extra.hasObject() ? std::string(kExtraObjectValue) : std::string(kNoValue);
}

std::string typedObject(std::string_view typeName) { return std::string(kObjectPrefix) + std::string(typeName); }

std::string json(const nlohmann::json& value) { return dumpText(value); }

nlohmann::ordered_json viewerSourceJson(const ViewerSource& source) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["renderMode"] = std::string(viewerRenderModeName(source.renderMode));
    const auto put = [&out](const char* key, const std::optional<std::string>& value) {
        if (value) {
            out[key] = *value;
        }
    };
    put("localPath", source.localPath);
    put("url", source.url);
    if (source.bytes) {
        out["bytes"] = bytes(source.bytes);
    }
    put("name", source.name);
    put("mimeType", source.mimeType);
    put("documentId", source.documentId);
    put("workspaceId", source.workspaceId);
    put("workspaceRefId", source.workspaceRefId);
    if (source.focus) {
        nlohmann::ordered_json focus = nlohmann::ordered_json::object();
        if (source.focus->page) {
            focus["page"] = *source.focus->page;
        }
        if (source.focus->quote) {
            focus["quote"] = *source.focus->quote;
        }
        out["focus"] = std::move(focus);
    }
    if (source.startEditing) {
        out["startEditing"] = true;
    }
    if (source.startSigning) {
        out["startSigning"] = true;
    }
    return out;
}

std::string viewerSource(const std::optional<ViewerSource>& source) {
    return source ? dumpText(viewerSourceJson(*source)) : std::string(kNoValue);
}

}  // namespace quorvel::router::parameter_text
