#include "core/links/link_query.h"

#include <algorithm>

#include "text/uri_encoding.h"

namespace quorvel::links {

QueryParameterList splitQuery(std::string_view query) {
    QueryParameterList parameters;
    for (auto& pair : text::splitQueryPairsLenient(query)) {
        // Named references rather than a structured binding: clang 14 cannot capture bindings.
        std::string& key = pair.first;
        std::string& value = pair.second;
        if (key.empty()) {
            continue;
        }
        const auto existing = std::find_if(parameters.begin(), parameters.end(),
                                           [&key](const auto& entry) { return entry.first == key; });
        if (existing != parameters.end()) {
            existing->second = std::move(value);
        } else {
            parameters.emplace_back(std::move(key), std::move(value));
        }
    }
    return parameters;
}

std::optional<std::string> findParameter(const QueryParameterList& parameters, std::string_view key) {
    for (const auto& [name, value] : parameters) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::links
