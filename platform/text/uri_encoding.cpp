#include "text/uri_encoding.h"

#include "regex/utf16.h"
#include "text/utf8.h"

namespace quorvel::text {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Kept as they are, besides ASCII letters and digits.
constexpr std::string_view kComponentKept = "-_.!~*'()";
constexpr std::string_view kPathSegmentKept = "-_.!~*'()$&+,;=:@";
constexpr std::string_view kQueryComponentKept = "-._~";

bool isAsciiAlphaNumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string encodeKeeping(std::string_view text, std::string_view kept, bool spaceAsPlus) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isAsciiAlphaNumeric(c) || kept.find(c) != std::string_view::npos) {
            out += c;
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            appendPercentEscape(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

struct DecodedBytes {
    std::string bytes;
    bool brokenEscape = false;  // a "%" without two hex digits, copied as written
};

DecodedBytes decodeEscapes(std::string_view text, bool plusAsSpace) {
    DecodedBytes decoded;
    decoded.bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (hasPercentEscapeAt(text, i)) {
                decoded.bytes += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
                i += 2;
                continue;
            }
            decoded.brokenEscape = true;
        }
        decoded.bytes += (plusAsSpace && c == '+') ? ' ' : c;
    }
    return decoded;
}

// Both decoders split alike; only what a key or value that does not decode does differs.
template <typename Decode>
std::optional<QueryPairs> splitPairs(std::string_view query, Decode decode) {
    QueryPairs pairs;
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            auto key = decode(pair.substr(0, equals));
            auto value = equals == std::string_view::npos ? std::optional<std::string>(std::string())
                                                          : decode(pair.substr(equals + 1));
            if (!key || !value) {
                return std::nullopt;
            }
            pairs.emplace_back(std::move(*key), std::move(*value));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return pairs;
}

}  // namespace

int hexDigitValue(char c) {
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

bool hasPercentEscapeAt(std::string_view text, std::size_t index) {
    return index + 2 < text.size() && text[index] == '%' && hexDigitValue(text[index + 1]) >= 0 &&
           hexDigitValue(text[index + 2]) >= 0;
}

bool hasWellFormedEscapes(std::string_view text) {
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 3)) {
        if (!hasPercentEscapeAt(text, i)) {
            return false;
        }
    }
    return true;
}

void appendPercentEscape(std::string& out, unsigned char byte) {
    out += '%';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
    DecodedBytes decoded = decodeEscapes(text, plusAsSpace);
    if (decoded.brokenEscape || !isValidUtf8(decoded.bytes)) {
        return std::nullopt;
    }
    return std::move(decoded.bytes);
}

std::string percentDecodeLenient(std::string_view text, bool plusAsSpace) {
    DecodedBytes decoded = decodeEscapes(text, plusAsSpace);
    if (isValidUtf8(decoded.bytes)) {
        return std::move(decoded.bytes);
    }
    // The conversion replaces every malformed byte with U+FFFD.
    return regex::toUtf8(regex::toUtf16(decoded.bytes));
}

std::string encodeUriComponent(std::string_view text) { return encodeKeeping(text, kComponentKept, false); }

std::string encodePathSegment(std::string_view text) { return encodeKeeping(text, kPathSegmentKept, false); }

std::string encodeQueryComponent(std::string_view text) { return encodeKeeping(text, kQueryComponentKept, true); }

std::optional<QueryPairs> splitQueryPairs(std::string_view query) {
    return splitPairs(query, [](std::string_view part) { return percentDecode(part, true); });
}

QueryPairs splitQueryPairsLenient(std::string_view query) {
    auto pairs = splitPairs(query, [](std::string_view part) {
        return std::optional<std::string>(percentDecodeLenient(part, true));
    });
    return pairs ? std::move(*pairs) : QueryPairs{};
}

std::string encodeQuery(const QueryPairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) {
            out += '&';
        }
        out += encodeQueryComponent(key);
        out += '=';
        out += encodeQueryComponent(value);
    }
    return out;
}

}  // namespace quorvel::text
