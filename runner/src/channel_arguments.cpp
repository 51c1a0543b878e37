#include "channel_arguments.h"

namespace quorvel::runner {

std::optional<std::string> readTextArgument(const channels::MethodCall& call, std::string_view key) {
    const auto* map = call.arguments.getIf<channels::EncodableMap>();
    if (map == nullptr) {
        return std::nullopt;
    }
    const auto* value = channels::findKey(*map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* text = value->getIf<std::string>()) {
        return *text;
    }
    return std::nullopt;
}

std::optional<std::string> readPathArgument(const channels::MethodCall& call) {
    auto path = readTextArgument(call, "path");
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace quorvel::runner
