#include "core/router/web_route_preservation.h"

#include <utility>
#include <vector>

namespace quorvel::router {
namespace {

std::string_view trimWhiteSpace(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";
    const auto begin = text.find_first_not_of(kWhiteSpace);
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(kWhiteSpace);
    return text.substr(begin, end - begin + 1);
}

using OrderedParameters = std::vector<std::pair<std::string, std::string>>;

// Decoded parameters as a map keeps them: one entry per key, at the key's first place, holding
// its last value.
OrderedParameters uniqueParameters(const QueryParameters& query) {
    OrderedParameters parameters;
    for (const auto& [key, value] : query.ordered) {
        bool found = false;
        for (auto& entry : parameters) {
            if (entry.first == key) {
                entry.second = value;
                found = true;
                break;
            }
        }
        if (!found) {
            parameters.emplace_back(key, value);
        }
    }
    return parameters;
}

std::string withQuery(std::string_view path, const OrderedParameters& parameters) {
    const std::string query = encodeQuery(parameters);
    if (query.empty()) {
        return std::string(path);
    }
    return std::string(path) + "?" + query;
}

}  // namespace

std::optional<std::string> WebRoutePreservation::safePostAuthLocation(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string_view trimmed = trimWhiteSpace(*text);
    if (trimmed.empty() || trimmed.starts_with("//")) {
        return std::nullopt;
    }
    const auto location = parseLocation(trimmed);
    if (!location || location->scheme || location->authority || !location->path.starts_with('/') ||
        location->path.starts_with("//")) {
        return std::nullopt;
    }
    if (!isAppDeepLink(location->path)) {
        return std::nullopt;
    }
    // Written as a URI writes its path, so that the result reads back unchanged.
    return externalLocation(normalizePathEncoding(location->path), *location);
}

std::string WebRoutePreservation::externalLocation(std::string_view path, const ParsedLocation& location) {
    if (!location.query) {
        return std::string(path);
    }
    const auto query = parseQuery(*location.query);
    if (!query) {
        return std::string(path);
    }
    OrderedParameters parameters = uniqueParameters(*query);
    std::optional<std::string> draft;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (it->first == "q") {
            draft = std::move(it->second);
            parameters.erase(it);
            break;
        }
    }
    if (draft) {
        bool replaced = false;
        for (auto& entry : parameters) {
            if (entry.first == "draft") {
                entry.second = *draft;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            parameters.emplace_back("draft", std::move(*draft));
        }
    }
    return withQuery(path, parameters);
}

bool WebRoutePreservation::isAppDeepLink(std::string_view path) {
    return !(path.empty() || path == "/" || path == "/login" || path == "/register" || path == "/splash");
}

std::string WebRoutePreservation::authRouteKeepingOpen(std::string_view path, std::optional<std::string_view> keep,
                                                       const std::map<std::string, std::string>& further) {
    std::map<std::string, std::string> parameters = further;
    if (auto open = safePostAuthLocation(keep)) {
        parameters["open"] = std::move(*open);
    }
    return withQuery(path, OrderedParameters(parameters.begin(), parameters.end()));
}

std::optional<std::string> WebRoutePreservation::guestEntryLocation(std::optional<std::string_view> text,
                                                                    const GuestBlockCheck& isGuestBlocked) {
    const auto safe = safePostAuthLocation(text);
    if (!safe) {
        return std::nullopt;
    }
    const auto location = parseLocation(*safe);
    if (!location || (isGuestBlocked && isGuestBlocked(location->path))) {
        return std::nullopt;
    }
    OrderedParameters parameters;
    if (location->query) {
        if (const auto query = parseQuery(*location->query)) {
            parameters = uniqueParameters(*query);
        }
    }
    std::erase_if(parameters, [](const auto& entry) { return entry.first == "guest"; });
    return withQuery(location->path, parameters);
}

std::optional<std::string> WebRoutePreservation::autoGuestEntry(std::optional<std::string_view> text,
                                                                const GuestBlockCheck& isGuestBlocked) {
    const auto safe = safePostAuthLocation(text);
    if (!safe) {
        return std::nullopt;
    }
    const auto location = parseLocation(*safe);
    if (!location || !location->query || !isToolDeepLink(location->path)) {
        return std::nullopt;
    }
    const auto query = parseQuery(*location->query);
    if (!query) {
        return std::nullopt;
    }
    const auto guest = query->last.find("guest");
    if (guest == query->last.end() || guest->second != "1") {
        return std::nullopt;
    }
    return guestEntryLocation(*safe, isGuestBlocked);
}

bool WebRoutePreservation::isToolDeepLink(std::string_view path) {
    return !path.empty() && path.starts_with("/tools/");
}

}  // namespace quorvel::router
