#include "core/router/route_location.h"

#include "text/utf8.h"

namespace quorvel::router {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c - 'A' + 10;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool hasWellFormedEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size()) {
                return false;
            }
            if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        }
    }
    return true;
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

void appendEncoded(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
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
    if (text.size() > kMaxLocationBytes || !text::isValidUtf8(text) || !hasWellFormedEscapes(text)) {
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

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return std::nullopt;
            }
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    if (!text::isValidUtf8(out)) {
        return std::nullopt;
    }
    return out;
}

std::string encodeUriComponent(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAsciiAlnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
            c == '(' || c == ')') {
            out += c;
        } else {
            appendEncoded(out, byte);
        }
    }
    return out;
}

std::string normalizePathEncoding(std::string_view path) {
    constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/%";
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        const bool wellFormedEscape = c == '%' && i + 2 < path.size() && isHexDigit(path[i + 1]) && isHexDigit(path[i + 2]);
        if (c == '%' && !wellFormedEscape) {
            appendEncoded(out, static_cast<unsigned char>(c));
        } else if (isAsciiAlnum(c) || kKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            appendEncoded(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

std::string encodeQueryComponent(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            appendEncoded(out, byte);
        }
    }
    return out;
}

std::optional<QueryParameters> parseQuery(std::string_view query) {
    QueryParameters parameters;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            auto key = percentDecode(pair.substr(0, equals), true);
            auto value = equals == std::string_view::npos ? std::optional<std::string>(std::string())
                                                          : percentDecode(pair.substr(equals + 1), true);
            if (!key || !value) {
                return std::nullopt;
            }
            parameters.last[*key] = *value;
            parameters.all[*key].push_back(*value);
            parameters.ordered.emplace_back(std::move(*key), std::move(*value));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return parameters;
}

std::string encodeQuery(const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {
        if (!out.empty()) {
            out += '&';
        }
        out += encodeQueryComponent(key);
        out += '=';
        out += encodeQueryComponent(value);
    }
    return out;
}

}  // namespace quorvel::router
