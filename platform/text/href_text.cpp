#include "text/href_text.h"

namespace quorvel::text {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string cleanHref(std::string_view href) {
    std::string cleaned;
    cleaned.reserve(href.size());
    for (const char c : href) {
        if (c != '\t' && c != '\r' && c != '\n') {
            cleaned += c;
        }
    }
    std::size_t begin = 0;
    while (begin < cleaned.size() && isBlankOrControl(cleaned[begin])) {
        ++begin;
    }
    std::size_t end = cleaned.size();
    while (end > begin && isBlankOrControl(cleaned[end - 1])) {
        --end;
    }
    return cleaned.substr(begin, end - begin);
}

std::string hrefScheme(std::string_view href) {
    const std::string cleaned = cleanHref(href);
    if (cleaned.empty() || !isAlpha(cleaned.front())) {
        return {};
    }
    std::string scheme;
    for (const char c : cleaned) {
        if (c == ':') {
            return scheme;
        }
        const bool schemeCharacter = isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
        if (!schemeCharacter) {
            return {};
        }
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return {};
}

}  // namespace quorvel::text
