#include "cloud_local/auth/credential_rules.h"

namespace quorvel::cloud_local {

namespace {

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isNonAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

bool isLocalPartCharacter(char c) {
    if (isAsciiAlnum(c) || isNonAscii(c)) {
        return true;
    }
    // The printable characters an unquoted local part may hold.
    constexpr std::string_view kAllowed = "!#$%&'*+-/=?^_`{|}~.";
    return kAllowed.find(c) != std::string_view::npos;
}

bool isWellFormedLocalPart(std::string_view local) {
    if (local.empty() || local.size() > kMaxEmailLocalPartLength || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : local) {
        if (!isLocalPartCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool isWellFormedLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
        return false;
    }
    for (const char c : label) {
        if (!isAsciiAlnum(c) && !isNonAscii(c) && c != '-') {
            return false;
        }
    }
    return true;
}

bool isWellFormedDomain(std::string_view domain) {
    std::size_t labels = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find('.', start);
        const std::string_view label = domain.substr(start, dot == std::string_view::npos ? domain.npos : dot - start);
        if (!isWellFormedLabel(label)) {
            return false;
        }
        ++labels;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return labels >= 2;
}

}  // namespace

bool isWellFormedEmail(std::string_view email) {
    if (email.empty() || email.size() > kMaxEmailLength) {
        return false;
    }
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    return isWellFormedLocalPart(email.substr(0, at)) && isWellFormedDomain(email.substr(at + 1));
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::size_t weight = 1;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            weight = 2;  // outside the basic plane: a surrogate pair
        } else if (lead >= 0xE0) {
            length = lead <= 0xEF ? 3 : 1;
        } else if (lead >= 0xC2) {
            length = 2;
        }
        // A truncated or broken sequence counts byte by byte.
        bool complete = i + length <= text.size();
        for (std::size_t k = 1; complete && k < length; ++k) {
            complete = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!complete) {
            length = 1;
            weight = 1;
        }
        units += weight;
        i += length;
    }
    return units;
}

}  // namespace quorvel::cloud_local
