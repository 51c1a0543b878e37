#include "core/router/route_guards.h"

#include <vector>

#include "core/router/link_safety.h"
#include "core/router/route_location.h"
#include "text/href_text.h"

namespace quorvel::router {
namespace {

bool isFilePreviewPath(std::string_view path) {
    return path == "/viewer" || path == "/tools/document-preview";
}

std::string_view queryValue(const std::map<std::string, std::string>& query, const std::string& key) {
    const auto found = query.find(key);
    return found == query.end() ? std::string_view{} : std::string_view(found->second);
}

// Collapses ".", ".." and repeated "/" of an absolute POSIX path.
std::string normalizePosixPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

bool routeParametersAreSingleSegments(const std::map<std::string, std::string>& pathParameters) {
    for (const auto& [name, value] : pathParameters) {
        if (value.find('/') != std::string::npos || value == "." || value == "..") {
            return false;
        }
    }
    return true;
}

bool linkQueryPathNamesRemoteHost(std::string_view path, const std::map<std::string, std::string>& queryParameters) {
    if (!isFilePreviewPath(path)) {
        return false;
    }
    const std::string_view linkPath = queryValue(queryParameters, "path");
    if (linkPath.empty()) {
        return false;
    }
    if (namesRemoteHost(linkPath)) {
        return true;
    }
    std::string linkText = text::cleanHref(linkPath);
    if (text::hrefScheme(linkText) == "file") {
        const auto parsed = parseLocation(linkText);
        if (!parsed) {
            return true;
        }
        linkText = parsed->path;
    }
    if (!linkText.starts_with('/')) {
        return false;
    }
    std::string normalized = normalizePosixPath(linkText);
    for (char& c : normalized) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return normalized == "/net" || normalized == "/network" || normalized.starts_with("/net/") ||
           normalized.starts_with("/network/");
}

bool linkQueryNamesFileSource(std::string_view path, const std::map<std::string, std::string>& queryParameters) {
    if (!isFilePreviewPath(path)) {
        return false;
    }
    if (queryValue(queryParameters, "url").empty() && queryValue(queryParameters, "path").empty()) {
        return false;
    }
    if (path == "/viewer" && !queryValue(queryParameters, "documentId").empty()) {
        return false;
    }
    return true;
}

}  // namespace quorvel::router
