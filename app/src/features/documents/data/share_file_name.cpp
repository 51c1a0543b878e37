#include "features/documents/data/share_file_name.h"

#include <optional>
#include <vector>

#include "text/ascii_case.h"
#include "text/uri_encoding.h"

namespace quorvel::documents {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The last component of a path; trailing separators do not count.
std::string_view lastComponent(std::string_view path) {
    while (!path.empty() && isSeparator(path.back())) {
        path.remove_suffix(1);
    }
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) {
        --start;
    }
    return path.substr(start);
}

bool isSchemeStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSchemeChar(char c) {
    return isSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The path of an http or https address; none for any other text, or an address whose path has a
// "%" that starts no escape (it does not parse).
std::optional<std::string_view> webAddressPath(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isSchemeStart(text.front())) {
        return std::nullopt;
    }
    const std::string_view scheme = text.substr(0, colon);
    for (const char c : scheme) {
        if (!isSchemeChar(c)) {
            return std::nullopt;
        }
    }
    const std::string lowered = text::asciiLower(scheme);
    if (lowered != "http" && lowered != "https") {
        return std::nullopt;
    }
    std::string_view rest = text.substr(colon + 1);
    if (rest.starts_with("//")) {
        const std::size_t pathStart = rest.find_first_of("/?#", 2);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    const std::size_t pathEnd = rest.find_first_of("?#");
    const std::string_view path = rest.substr(0, pathEnd);
    if (!text::hasWellFormedEscapes(path)) {
        return std::nullopt;
    }
    return path;
}

std::string lastSegmentName(std::string_view path) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            last = path.substr(start, end - start);
        }
        start = end + 1;
    }
    if (last.empty()) {
        return {};
    }
    const std::string decoded = text::percentDecodeLenient(last);
    return std::string(lastComponent(decoded));
}

}  // namespace

std::string shareFileNameFor(std::string_view pathOrUrl) {
    if (const std::optional<std::string_view> path = webAddressPath(pathOrUrl)) {
        std::string name = lastSegmentName(*path);
        if (!name.empty()) {
            return name;
        }
    }
    const std::string_view name = lastComponent(pathOrUrl);
    return name.empty() ? std::string(kDefaultShareFileName) : std::string(name);
}

}  // namespace quorvel::documents
