#include "core/links/link_uri.h"

#include <limits>

#include "text/ascii_case.h"
#include "text/uri_encoding.h"

namespace quorvel::links {
namespace {

using text::appendPercentEscape;
using text::asciiLower;
using text::hasPercentEscapeAt;
using text::hexDigitValue;

constexpr unsigned kMaxPort = 65535;

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }
bool isPathCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/'; }
bool isQueryCharacter(char c) { return isPathCharacter(c) || c == '?'; }
bool isUserInfoCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; }

// Encodes what the part may not hold, decodes escapes of unreserved characters and upper-cases
// the hex digits of the others, so that equal links are written alike.
template <typename Allowed>
std::string normalizePart(std::string_view raw, Allowed allowed) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '%' && hasPercentEscapeAt(raw, i)) {
            const auto byte = static_cast<unsigned char>(hexDigitValue(raw[i + 1]) * 16 + hexDigitValue(raw[i + 2]));
            if (isUnreserved(static_cast<char>(byte))) {
                out += static_cast<char>(byte);
            } else {
                appendPercentEscape(out, byte);
            }
            i += 2;
        } else if (allowed(c)) {
            out += c;
        } else {
            appendPercentEscape(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme.front())) {
        return false;
    }
    for (const char c : scheme) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

// A registered host name: unreserved and sub-delimiter characters, escapes and non-ASCII bytes
// (international names). Anything else would let two readers see different hosts.
bool isValidRegisteredName(std::string_view host) {
    for (std::size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        if (c == '%') {
            if (!hasPercentEscapeAt(host, i)) {
                return false;
            }
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelimiter(c) && static_cast<unsigned char>(c) < 0x80) {
            return false;
        }
    }
    return true;
}

// The inside of "[...]": an IPv6 address, possibly ending in a dotted IPv4 part.
bool isValidIpLiteral(std::string_view inside) {
    if (inside.size() < 2 || inside.find(':') == std::string_view::npos) {
        return false;
    }
    for (const char c : inside) {
        if (hexDigitValue(c) < 0 && c != ':' && c != '.') {
            return false;
        }
    }
    return true;
}

std::optional<unsigned> parsePort(std::string_view digits, bool& valid) {
    valid = true;
    if (digits.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : digits) {
        if (!isDigit(c)) {
            valid = false;
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > kMaxPort) {
            valid = false;
            return std::nullopt;
        }
    }
    return value;
}

void dropLastSegment(std::string& output) {
    const std::size_t slash = output.rfind('/');
    output.erase(slash == std::string::npos ? 0 : slash);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string removeDotSegments(std::string_view path) {
    std::string input(path);
    std::string output;
    std::string_view rest = input;
    // Rewrites of the input's head are done in a small buffer so that rest can keep pointing
    // into stable storage.
    std::string head;
    while (!rest.empty()) {
        if (startsWith(rest, "../")) {
            rest.remove_prefix(3);
        } else if (startsWith(rest, "./")) {
            rest.remove_prefix(2);
        } else if (startsWith(rest, "/./")) {
            rest.remove_prefix(2);
        } else if (rest == "/.") {
            head = "/";
            rest = head;
        } else if (startsWith(rest, "/../")) {
            rest.remove_prefix(3);
            dropLastSegment(output);
        } else if (rest == "/..") {
            dropLastSegment(output);
            head = "/";
            rest = head;
        } else if (rest == "." || rest == "..") {
            rest = {};
        } else {
            const std::size_t next = rest.find('/', 1);
            const std::size_t length = next == std::string_view::npos ? rest.size() : next;
            output.append(rest.substr(0, length));
            rest.remove_prefix(length);
        }
    }
    return output;
}

std::optional<LinkUri> LinkUri::parse(std::string_view text) {
    if (text.size() > kMaxLinkBytes) {
        return std::nullopt;
    }
    LinkUri link;
    link.text_ = std::string(text);
    std::string_view rest = text;

    const std::size_t firstDelimiter = rest.find_first_of(":/?#");
    if (firstDelimiter != std::string_view::npos && rest[firstDelimiter] == ':') {
        const std::string_view scheme = rest.substr(0, firstDelimiter);
        if (!isValidScheme(scheme)) {
            return std::nullopt;
        }
        link.scheme_ = asciiLower(scheme);
        rest.remove_prefix(firstDelimiter + 1);
    }

    if (startsWith(rest, "//")) {
        rest.remove_prefix(2);
        const std::size_t authorityEnd = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, authorityEnd);
        rest.remove_prefix(authority.size());
        link.hasAuthority_ = true;
        // Browsers read a backslash there as a slash, which would put the host elsewhere.
        if (authority.find('\\') != std::string_view::npos) {
            return std::nullopt;
        }

        const std::size_t at = authority.find('@');
        if (at != std::string_view::npos) {
            if (authority.find('@', at + 1) != std::string_view::npos) {
                return std::nullopt;
            }
            link.userInfo_ = normalizePart(authority.substr(0, at), isUserInfoCharacter);
            authority.remove_prefix(at + 1);
        }

        std::string_view portText;
        bool hasPort = false;
        if (startsWith(authority, "[")) {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos || !isValidIpLiteral(authority.substr(1, close - 1))) {
                return std::nullopt;
            }
            link.host_ = std::string(authority.substr(0, close + 1));
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') {
                    return std::nullopt;
                }
                hasPort = true;
                portText = after.substr(1);
            }
        } else {
            const std::size_t colon = authority.find(':');
            const std::string_view host = authority.substr(0, colon);
            if (!isValidRegisteredName(host)) {
                return std::nullopt;
            }
            link.host_ = std::string(host);
            if (colon != std::string_view::npos) {
                hasPort = true;
                portText = authority.substr(colon + 1);
            }
        }
        if (hasPort) {
            bool valid = false;
            link.port_ = parsePort(portText, valid);
            if (!valid) {
                return std::nullopt;
            }
        }
    }

    const std::size_t pathEnd = rest.find_first_of("?#");
    std::string path = normalizePart(rest.substr(0, pathEnd), isPathCharacter);
    rest.remove_prefix(pathEnd == std::string_view::npos ? rest.size() : pathEnd);
    if (!link.scheme_.empty() || startsWith(path, "/")) {
        path = removeDotSegments(path);
    }
    link.path_ = std::move(path);

    if (startsWith(rest, "?")) {
        rest.remove_prefix(1);
        const std::size_t queryEnd = rest.find('#');
        link.query_ = normalizePart(rest.substr(0, queryEnd), isQueryCharacter);
        rest.remove_prefix(queryEnd == std::string_view::npos ? rest.size() : queryEnd);
    }
    if (startsWith(rest, "#")) {
        link.fragment_ = normalizePart(rest.substr(1), isQueryCharacter);
    }
    return link;
}

const std::string& LinkUri::query() const {
    static const std::string empty;
    return query_ ? *query_ : empty;
}

const std::string& LinkUri::fragment() const {
    static const std::string empty;
    return fragment_ ? *fragment_ : empty;
}

std::optional<std::string> LinkUri::queryParameter(std::string_view key) const {
    return findParameter(queryParameters(), key);
}

std::string LinkUri::toString() const {
    std::string out;
    if (!scheme_.empty()) {
        out += scheme_;
        out += ':';
    }
    if (hasAuthority_) {
        out += "//";
        if (!userInfo_.empty()) {
            out += userInfo_;
            out += '@';
        }
        out += host_;
        if (port_) {
            out += ':';
            out += std::to_string(*port_);
        }
    } else if (startsWith(path_, "//")) {
        // Without this the path would read back as an authority.
        out += "/.";
    }
    out += path_;
    if (query_) {
        out += '?';
        out += *query_;
    }
    if (fragment_) {
        out += '#';
        out += *fragment_;
    }
    return out;
}

}  // namespace quorvel::links
