#include "core/locale/app_language_tag.h"

#include <algorithm>

#include "l10n/app_language.h"

namespace quorvel {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<std::string> appLanguageForTag(std::optional<std::string_view> tag) {
    if (!tag) {
        return std::nullopt;
    }
    std::string_view text = *tag;
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    text = text.substr(0, std::min(text.size(), text.find_first_of("-_.@")));
    if (text.size() < 2 || text.size() > 3) {
        return std::nullopt;
    }
    std::string code;
    for (char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower < 'a' || lower > 'z') {
            return std::nullopt;
        }
        code.push_back(lower);
    }
    return supportedLanguageCode(code);
}

}  // namespace quorvel
