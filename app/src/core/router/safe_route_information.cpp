#include "core/router/safe_route_information.h"

#include <utility>

#include "core/router/app_router.h"
#include "core/router/route_extra_codec.h"

namespace quorvel::router {
namespace {

constexpr const char* kLocationKey = "location";
constexpr const char* kImperativeMatchesKey = "imperativeMatches";
constexpr const char* kExtraKey = "extra";

nlohmann::json pageState(const RouterPage& page) {
    nlohmann::json state = nlohmann::json::object();
    state[kLocationKey] = page.state.location;
    if (auto extra = encodeRouteExtra(page.state.extra)) {
        state[kExtraKey] = std::move(*extra);
    }
    return state;
}

RouteExtra storedExtra(const nlohmann::json& state) {
    if (!state.is_object() || !state.contains(kExtraKey)) {
        return {};
    }
    auto decoded = decodeRouteExtra(state.at(kExtraKey));
    return decoded.ok() ? decoded.value() : RouteExtra{};
}

}  // namespace

std::optional<ParsedLocation> normalizedLocation(const ParsedLocation& location) {
    if (!location.path.empty()) {
        return std::nullopt;
    }
    ParsedLocation normalized;
    normalized.path = "/";
    normalized.query = location.query;
    normalized.fragment = location.fragment;
    return normalized;
}

std::optional<std::string> normalizedStoredLocation(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto parsed = parseLocation(value.get_ref<const std::string&>());
    if (!parsed) {
        return std::string("/");
    }
    if (auto normalized = normalizedLocation(*parsed)) {
        return normalized->toString();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> normalizedRestorationState(const nlohmann::json& state) {
    if (!state.is_object()) {
        return std::nullopt;
    }
    std::optional<std::string> location;
    if (const auto found = state.find(kLocationKey); found != state.end()) {
        location = normalizedStoredLocation(*found);
    }
    std::optional<nlohmann::json> matches;
    if (const auto found = state.find(kImperativeMatchesKey); found != state.end() && found->is_array()) {
        for (std::size_t i = 0; i < found->size(); ++i) {
            if (auto changed = normalizedRestorationState((*found)[i])) {
                if (!matches) {
                    matches = *found;
                }
                (*matches)[i] = std::move(*changed);
            }
        }
    }
    if (!location && !matches) {
        return std::nullopt;
    }
    nlohmann::json copy = state;
    if (location) {
        copy[kLocationKey] = std::move(*location);
    }
    if (matches) {
        copy[kImperativeMatchesKey] = std::move(*matches);
    }
    return copy;
}

std::optional<RouteInformation> sanitizeRouteInformation(const RouteInformation& information) {
    std::optional<std::string> location;
    if (const auto parsed = parseLocation(information.location)) {
        if (auto normalized = normalizedLocation(*parsed)) {
            location = normalized->toString();
        }
    } else {
        location = "/";
    }
    std::optional<nlohmann::json> state;
    if (information.state) {
        state = normalizedRestorationState(*information.state);
    }
    if (!location && !state) {
        return std::nullopt;
    }
    RouteInformation sanitized = information;
    if (location) {
        sanitized.location = std::move(*location);
    }
    if (state) {
        sanitized.state = std::move(state);
    }
    return sanitized;
}

SafeRouteInformationParser::SafeRouteInformationParser(AppRouter& router) : router_(router) {}

void SafeRouteInformationParser::parseRouteInformation(const RouteInformation& information) {
    const RouteInformation sanitized = sanitizeRouteInformation(information).value_or(information);
    const nlohmann::json* state = sanitized.state ? &*sanitized.state : nullptr;
    if (state == nullptr || !state->is_object() || !state->contains(kLocationKey) ||
        !state->at(kLocationKey).is_string()) {
        router_.go(sanitized.location);
        return;
    }
    router_.go(state->at(kLocationKey).get<std::string>(), storedExtra(*state));
    if (const auto matches = state->find(kImperativeMatchesKey); matches != state->end() && matches->is_array()) {
        for (const auto& match : *matches) {
            if (match.is_object() && match.contains(kLocationKey) && match.at(kLocationKey).is_string()) {
                router_.push(match.at(kLocationKey).get<std::string>(), storedExtra(match));
            }
        }
    }
}

RouteInformation SafeRouteInformationParser::restoreRouteInformation() const {
    const auto& pages = router_.pages();
    RouteInformation information;
    information.location = pages.back().state.location;
    nlohmann::json state = pageState(pages.front());
    if (pages.size() > 1) {
        nlohmann::json matches = nlohmann::json::array();
        for (std::size_t i = 1; i < pages.size(); ++i) {
            matches.push_back(pageState(pages[i]));
        }
        state[kImperativeMatchesKey] = std::move(matches);
    }
    information.state = std::move(state);
    return sanitizeRouteInformation(information).value_or(information);
}

}  // namespace quorvel::router
