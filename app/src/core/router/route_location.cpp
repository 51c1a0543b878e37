#include "core/router/route_location.h"

#include "text/utf8.h"

namespace quorvel::router {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

// userinfo@host:port, where host may be an IPv6 literal in brackets.
bool isValidAuthority(std::string_view authority) {
    const auto at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view afterHost = hostPort;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        afterHost = hostPort.substr(close + 1);
        if (!afterHost.empty() && afterHost.front() != ':') {
            return false;
        }
    } else if (hostPort.find('[') != std::string_view::npos || hostPort.find(']') != std::string_view::npos) {
        return false;
    }
    const auto colon = afterHost.rfind(':');
    if (colon == std::string_view::npos) {
        return true;
    }
    for (char c : afterHost.substr(colon + 1)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ParsedLocation::toString() const {
    std::string text;
    if (scheme) {
        text += *scheme;
        text += ':';
    }
    if (authority) {
        text += "//";
        text += *authority;
    }
    text += path;
    if (query) {
        text += '?';
        text += *query;
    }
    if (fragment) {
        text += '#';
        text += *fragment;
    }
    return text;
}

std::optional<ParsedLocation> parseLocation(std::string_view text) {
    if (text.size() > kMaxLocationBytes || !text::isValidUtf8(text) || !text::hasWellFormedEscapes(text)) {
        return std::nullopt;
    }
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return std::nullopt;
        }
    }
    ParsedLocation location;
    std::string_view rest = text;
    if (!rest.empty() && isAsciiLetter(rest.front())) {
        std::size_t i = 1;
        while (i < rest.size() && (isAsciiAlnum(rest[i]) || rest[i] == '+' || rest[i] == '.' || rest[i] == '-')) {
            ++i;
        }
        if (i < rest.size() && rest[i] == ':') {
            location.scheme = std::string(rest.substr(0, i));
            rest.remove_prefix(i + 1);
        }
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto end = rest.find_first_of("/?#");
        const std::string_view authority = rest.substr(0, end);
        if (!isValidAuthority(authority)) {
            return std::nullopt;
        }
        location.authority = std::string(authority);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    const auto hash = rest.find('#');
    if (hash != std::string_view::npos) {
        location.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    const auto question = rest.find('?');
    if (question != std::string_view::npos) {
        location.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    location.path = std::string(rest);
    return location;
}

std::string normalizePathEncoding(std::string_view path) {
    constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/%";
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '%' && !text::hasPercentEscapeAt(path, i)) {
            text::appendPercentEscape(out, static_cast<unsigned char>(c));
        } else if (isAsciiAlnum(c) || kKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            text::appendPercentEscape(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

std::optional<QueryParameters> parseQuery(std::string_view query) {
    auto pairs = text::splitQueryPairs(query);
    if (!pairs) {
        return std::nullopt;
    }
    QueryParameters parameters;
    for (const auto& [key, value] : *pairs) {
        parameters.last[key] = value;
        parameters.all[key].push_back(value);
    }
    parameters.ordered = std::move(*pairs);
    return parameters;
}

}  // namespace quorvel::router
