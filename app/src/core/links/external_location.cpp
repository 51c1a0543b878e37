#include "core/links/external_location.h"

#include <algorithm>
#include <utility>

#include "text/uri_encoding.h"

namespace quorvel::links {

std::string externalLocation(std::string_view path, const LinkUri& link) {
    if (!link.hasQuery()) {
        return std::string(path);
    }
    QueryParameterList parameters = link.queryParameters();
    const auto request = std::find_if(parameters.begin(), parameters.end(), [](const auto& p) { return p.first == "q"; });
    if (request != parameters.end()) {
        std::string draft = std::move(request->second);
        parameters.erase(request);
        const auto existing =
            std::find_if(parameters.begin(), parameters.end(), [](const auto& p) { return p.first == "draft"; });
        if (existing != parameters.end()) {
            existing->second = std::move(draft);
        } else {
            parameters.emplace_back("draft", std::move(draft));
        }
    }
    const std::string query = text::encodeQuery(parameters);
    return query.empty() ? std::string(path) : std::string(path) + "?" + query;
}

}  // namespace quorvel::links
