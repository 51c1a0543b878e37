#include "core/navigation/app_destination.h"

#include "text/uri_encoding.h"

namespace quorvel::navigation {

std::string AppDestination::location(const std::optional<std::string>& value) const {
    if (!param || !value) {
        return path;
    }
    const std::string placeholder = ":" + param->name;
    const std::size_t at = path.find(placeholder);
    if (at == std::string::npos) {
        return path;
    }
    std::string result = path;
    result.replace(at, placeholder.size(), text::encodeUriComponent(*value));
    return result;
}

std::string AppDestination::toString() const { return "AppDestination(" + id + ", " + path + ")"; }

}  // namespace quorvel::navigation
