#include "core/navigation/location_text.h"

#include <optional>

#include "text/uri_encoding.h"

namespace quorvel::navigation {
namespace {

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a leading "scheme:", or 0 when the text does not start with one.
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !isAsciiAlpha(text.front())) {
        return 0;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            return i + 1;
        }
        if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}

bool portValid(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    const std::size_t bracket = hostPort.rfind(']');
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket)) {
        return true;
    }
    for (char c : hostPort.substr(colon + 1)) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string_view> parsedPath(std::string_view location) {
    std::string_view rest = location.substr(0, location.find('#'));
    rest = rest.substr(0, rest.find('?'));
    rest.remove_prefix(schemeLength(rest));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view authority = rest.substr(0, slash);
        if (!text::hasWellFormedEscapes(authority) || !portValid(authority)) {
            return std::nullopt;
        }
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    if (!text::hasWellFormedEscapes(rest)) {
        return std::nullopt;
    }
    return rest;
}

}  // namespace

std::string locationPath(std::string_view location) {
    const std::optional<std::string_view> path = parsedPath(location);
    return std::string(path ? *path : location);
}

}  // namespace quorvel::navigation
