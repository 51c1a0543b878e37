#include "core/router/link_safety.h"

#include "core/router/route_location.h"

namespace quorvel::router {
namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

std::string cleanHref(std::string_view href) {
    std::string text;
    text.reserve(href.size());
    for (char c : href) {
        if (c != '\t' && c != '\r' && c != '\n') {
            text += c;
        }
    }
    std::size_t begin = 0;
    while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= 0x20) {
        ++begin;
    }
    std::size_t end = text.size();
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string hrefScheme(std::string_view href) {
    const std::string cleaned = cleanHref(href);
    if (cleaned.empty() || !isAsciiLetter(cleaned.front())) {
        return {};
    }
    std::size_t i = 1;
    while (i < cleaned.size()) {
        const char c = cleaned[i];
        if (isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-') {
            ++i;
        } else {
            break;
        }
    }
    if (i >= cleaned.size() || cleaned[i] != ':') {
        return {};
    }
    return lowerAscii(std::string_view(cleaned).substr(0, i));
}

bool namesRemoteHost(std::string_view href) {
    const std::string cleaned = cleanHref(href);
    if (cleaned.size() >= 2 && isSeparator(cleaned[0]) && isSeparator(cleaned[1])) {
        return true;
    }
    if (hrefScheme(cleaned) != "file") {
        return false;
    }
    const auto rest = percentDecode(std::string_view(cleaned).substr(5));
    if (!rest) {
        return true;
    }
    std::size_t separators = 0;
    while (separators < rest->size() && isSeparator((*rest)[separators])) {
        ++separators;
    }
    if (separators >= 4) {
        return true;
    }
    if (separators == 2) {
        const std::string_view afterSlashes = std::string_view(*rest).substr(2);
        const std::string host = lowerAscii(afterSlashes.substr(0, afterSlashes.find_first_of("/\\?#")));
        return !host.empty() && host != "localhost";
    }
    return false;
}

}  // namespace quorvel::router
