#include "cloud_local/storage/download_request.h"

#include "cloud_local/storage/object_path.h"
#include "text/ascii_case.h"
#include "text/uri_encoding.h"

namespace quorvel::cloud_local {

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::string_view kDownloadPrefix = "/v0/b/";
constexpr std::string_view kObjectMarker = "/o/";

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!isTokenChar(c)) {
            return false;
        }
    }
    return true;
}

// Visible ASCII only: an origin-form target never holds blanks, controls or raw non-ASCII.
bool isTargetText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

// Field values: visible characters, blanks and tabs, and bytes >= 0x80 (obs-text).
bool isFieldValue(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool parseRequestLine(std::string_view line, RequestHead& head) {
    const std::size_t firstSpace = line.find(' ');
    if (firstSpace == std::string_view::npos) {
        return false;
    }
    const std::size_t secondSpace = line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos) {
        return false;
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    if (!isToken(method) || target.empty() || target.front() != '/' || !isTargetText(target)) {
        return false;
    }
    if (version == "HTTP/1.1") {
        head.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        head.minorVersion = 0;
    } else {
        return false;
    }
    head.method = std::string(method);
    head.target = std::string(target);
    return true;
}

bool parseField(std::string_view line, RequestHead& head) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    // No blank may stand between the name and the colon, and a line that starts with a blank
    // would be a folded continuation; both are refused.
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimBlanks(line.substr(colon + 1));
    if (!isToken(name) || !isFieldValue(value)) {
        return false;
    }
    head.headers.emplace_back(text::asciiLower(name), std::string(value));
    return true;
}

}  // namespace

std::optional<std::string_view> RequestHead::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

HeadParse parseRequestHead(std::string_view bytes) {
    HeadParse result;
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        result.status = bytes.size() >= kMaxRequestHeadBytes ? HeadStatus::tooLarge : HeadStatus::incomplete;
        return result;
    }
    if (end + 4 > kMaxRequestHeadBytes) {
        result.status = HeadStatus::tooLarge;
        return result;
    }
    result.status = HeadStatus::malformed;
    std::string_view rest = bytes.substr(0, end + 2);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find(kCrlf);
        const std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(lineEnd + kCrlf.size());
        if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos) {
            return result;
        }
        if (first ? !parseRequestLine(line, result.head) : !parseField(line, result.head)) {
            return result;
        }
        first = false;
    }
    result.status = HeadStatus::complete;
    result.consumed = end + 4;
    return result;
}

DownloadTarget parseDownloadTarget(std::string_view target) {
    DownloadTarget result;
    const std::size_t question = target.find('?');
    std::string_view path = target.substr(0, question);
    const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);

    const std::size_t marker = path.find(kObjectMarker, kDownloadPrefix.size());
    if (!path.starts_with(kDownloadPrefix) || marker == std::string_view::npos) {
        result.status = 404;
        return result;
    }
    const std::string_view bucket = path.substr(kDownloadPrefix.size(), marker - kDownloadPrefix.size());
    const std::string_view object = path.substr(marker + kObjectMarker.size());
    // The object path is one segment: its slashes travel as %2F.
    if (bucket.empty() || bucket.find('/') != std::string_view::npos || object.empty() ||
        object.find('/') != std::string_view::npos || query.find('#') != std::string_view::npos) {
        result.status = 404;
        return result;
    }
    const auto decodedBucket = text::percentDecode(bucket);
    const auto decodedPath = text::percentDecode(object);
    const auto pairs = text::splitQueryPairs(query);
    if (!decodedBucket || !decodedPath || !pairs || !isValidObjectPath(*decodedPath)) {
        result.status = 400;
        return result;
    }
    std::optional<std::string> alt;
    for (const auto& [key, value] : *pairs) {
        if (key == "alt" && !alt) {
            alt = value;
        } else if (key == "token" && !result.token) {
            result.token = value;
        }
    }
    if (alt != "media") {
        result.status = 400;
        return result;
    }
    result.bucket = *decodedBucket;
    result.path = *decodedPath;
    return result;
}

}  // namespace quorvel::cloud_local
