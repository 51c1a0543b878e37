#include "core/links/uri_encoding.h"

#include <algorithm>

#include "regex/utf16.h"
#include "text/utf8.h"

namespace quorvel::links {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isAsciiAlphaNumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void appendEscaped(std::string& out, unsigned char byte) {
    out += '%';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

template <typename Keep>
std::string encodeWith(std::string_view text, Keep keep, bool spaceAsPlus) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isAsciiAlphaNumeric(c) || keep(c)) {
            out += c;
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            appendEscaped(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

// Malformed UTF-8 from decoded escapes is replaced rather than refused: a link is outside input.
std::string validUtf8(std::string bytes) {
    if (text::isValidUtf8(bytes)) {
        return bytes;
    }
    return regex::toUtf8(regex::toUtf16(bytes));
}

}  // namespace

std::string percentDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += (plusAsSpace && c == '+') ? ' ' : c;
    }
    return validUtf8(std::move(out));
}

std::string encodeUriComponent(std::string_view text) {
    return encodeWith(
        text, [](char c) { return std::string_view("-_.!~*'()").find(c) != std::string_view::npos; }, false);
}

std::string encodePathSegment(std::string_view text) {
    return encodeWith(
        text, [](char c) { return std::string_view("-_.!~*'()$&+,;=:@").find(c) != std::string_view::npos; },
        false);
}

std::string encodeQueryComponent(std::string_view text) {
    return encodeWith(text, [](char c) { return std::string_view("-._~").find(c) != std::string_view::npos; }, true);
}

QueryParameterList splitQuery(std::string_view query) {
    QueryParameterList parameters;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        if (equals == 0) {
            continue;
        }
        std::string key = percentDecode(pair.substr(0, equals), true);
        std::string value = equals == std::string_view::npos ? std::string() : percentDecode(pair.substr(equals + 1), true);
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

std::string encodeQuery(const QueryParameterList& parameters) {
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

std::optional<std::string> findParameter(const QueryParameterList& parameters, std::string_view key) {
    for (const auto& [name, value] : parameters) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::links
